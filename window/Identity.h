#pragma once

// The maker's web host, used in the update address and on the About page. It is a build
// setting (TAVELNOR_MAKER_HOST); the fallback is a reserved example domain.
#ifndef TAVELNOR_MAKER_HOST
#define TAVELNOR_MAKER_HOST "www.example.com"
#endif

// The desktop entry's id (reverse DNS under the maker's host), also a build setting.
#ifndef TAVELNOR_APP_ID
#define TAVELNOR_APP_ID "com.example.Tavelnor"
#endif
