/* Prints the code pages a Windows program finds: the system's ANSI and OEM ones and the
   console's input and output ones (0 without a console). */
#include <stdio.h>
#include <windows.h>

int main(void)
{
    printf("ACP %u OEMCP %u CONSOLECP %u CONSOLEOUTPUTCP %u\n", GetACP(), GetOEMCP(), GetConsoleCP(),
           GetConsoleOutputCP());
    return 0;
}
