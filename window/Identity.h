#pragma once

// The maker's web host, used in the update address and on the About page. It is a build
// setting (TAVELNOR_MAKER_HOST); the fallback is a reserved example domain.
#ifndef TAVELNOR_MAKER_HOST
#define TAVELNOR_MAKER_HOST "www.example.com"
#endif
