# Compiles the configured Project1.rc with MinGW's windres, to a COFF object (what a MinGW link
# takes) and to a .res (what rc.exe makes), decompiles both back to .rc text and checks that the
# icon group, the version block and the manifest came through. Run by the test
# windows_resources_compile; see res/CMakeLists.txt for the variables it is given.
cmake_minimum_required(VERSION 3.25)

foreach(var IN ITEMS WINDRES PREPROCESSOR RC_FILE MANIFEST VERSION_PARTS ICON_SIZES WORK_DIR)
    if("${${var}}" STREQUAL "")
        message(FATAL_ERROR "check_windows_resources.cmake needs -D${var}=...")
    endif()
endforeach()

# A fresh folder away from the .rc, so that only the paths written in it can be found.
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

function(run_windres)
    execute_process(
        COMMAND "${WINDRES}" ${ARGN}
        WORKING_DIRECTORY "${WORK_DIR}"
        RESULT_VARIABLE result
        OUTPUT_VARIABLE output
        ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        list(JOIN ARGN " " args)
        message(FATAL_ERROR "windres ${args} failed (${result}):\n${output}")
    endif()
endfunction()

set(preprocess
    "--preprocessor=${PREPROCESSOR}"
    --preprocessor-arg=-E --preprocessor-arg=-xc --preprocessor-arg=-DRC_INVOKED)
run_windres(${preprocess} -i "${RC_FILE}" -O coff -o "${WORK_DIR}/Project1.o")
run_windres(${preprocess} -i "${RC_FILE}" -O res -o "${WORK_DIR}/Project1.res")
run_windres(-J coff -i "${WORK_DIR}/Project1.o" -O rc -o "${WORK_DIR}/from_coff.rc")
run_windres(-J res -i "${WORK_DIR}/Project1.res" -O rc -o "${WORK_DIR}/from_res.rc")

set(failures "")
macro(fail what)
    list(APPEND failures "${what}")
endmacro()

# The object must be for x64: its COFF header starts with machine 0x8664, little-endian.
file(READ "${WORK_DIR}/Project1.o" machine LIMIT 2 HEX)
if(NOT machine STREQUAL "6486")
    fail("Project1.o: COFF machine is ${machine}, not x86-64 (6486)")
endif()

list(JOIN VERSION_PARTS ", " version_commas)
list(JOIN VERSION_PARTS "." version_dots)
list(LENGTH ICON_SIZES icon_count)
file(READ "${MANIFEST}" manifest_expected)

# windres prints a user-defined resource either as strings (quotes doubled, C escapes) when it
# looks like text, or as little-endian 32-bit ("0x...L") and 16-bit ("0x...") words with a
# string for the bytes left over; this turns such a block back into the bytes it holds.
function(decode_block body out_var)
    # Semicolons and brackets would split or glue the tokens of a CMake list; park them.
    string(ASCII 2 semicolon)
    string(ASCII 3 open_bracket)
    string(ASCII 4 close_bracket)
    string(REPLACE ";" "${semicolon}" body "${body}")
    string(REPLACE "[" "${open_bracket}" body "${body}")
    string(REPLACE "]" "${close_bracket}" body "${body}")
    string(REGEX MATCHALL "0x[0-9a-fA-F]+L?|\"([^\"\\\\]|\\\\.|\"\")*\"" tokens "${body}")
    set(text "")
    # Holds escaped backslashes aside while the other escapes are undone.
    string(ASCII 1 mark)
    foreach(token IN LISTS tokens)
        if(token MATCHES "^0x([0-9a-fA-F]+)(L?)$")
            set(hex "${CMAKE_MATCH_1}")
            if(CMAKE_MATCH_2 STREQUAL "L")
                set(width 8)
            else()
                set(width 4)
            endif()
            string(LENGTH "${hex}" len)
            while(len LESS width)
                string(PREPEND hex "0")
                math(EXPR len "${len} + 1")
            endwhile()
            math(EXPR last "${width} - 2")
            foreach(at RANGE ${last} 0 -2)
                string(SUBSTRING "${hex}" ${at} 2 byte_hex)
                math(EXPR byte "0x${byte_hex}")
                if(byte EQUAL 0)
                    set(${out_var} "<byte 0>" PARENT_SCOPE)
                    return()
                endif()
                string(ASCII ${byte} char)
                string(APPEND text "${char}")
            endforeach()
        else()
            string(LENGTH "${token}" len)
            math(EXPR len "${len} - 2")
            string(SUBSTRING "${token}" 1 ${len} s)
            string(REPLACE "\\\\" "${mark}" s "${s}")
            string(REPLACE "\\n" "\n" s "${s}")
            string(REPLACE "\\r" "\r" s "${s}")
            string(REPLACE "\\t" "\t" s "${s}")
            string(REPLACE "\\\"" "\"" s "${s}")
            string(REPLACE "\"\"" "\"" s "${s}")
            if(s MATCHES "\\\\")
                set(${out_var} "<undecoded escape in ${token}>" PARENT_SCOPE)
                return()
            endif()
            string(REPLACE "${mark}" "\\" s "${s}")
            string(REPLACE "${semicolon}" ";" s "${s}")
            string(REPLACE "${open_bracket}" "[" s "${s}")
            string(REPLACE "${close_bracket}" "]" s "${s}")
            string(APPEND text "${s}")
        endif()
    endforeach()
    set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

# The part of text from the first line starting with header up to its closing END.
function(block_after text header out_var)
    string(FIND "${text}" "\n${header}" at)
    if(at EQUAL -1)
        set(${out_var} "" PARENT_SCOPE)
        return()
    endif()
    string(SUBSTRING "${text}" ${at} -1 rest)
    string(FIND "${rest}" "\nEND" end)
    if(end EQUAL -1)
        set(${out_var} "" PARENT_SCOPE)
        return()
    endif()
    string(SUBSTRING "${rest}" 0 ${end} block)
    set(${out_var} "${block}" PARENT_SCOPE)
endfunction()

function(expect_in where text needle)
    string(FIND "${text}" "${needle}" at)
    if(at EQUAL -1)
        string(STRIP "${needle}" shown)
        list(APPEND failures "${where}: missing ${shown}")
        set(failures "${failures}" PARENT_SCOPE)
    endif()
endfunction()

foreach(form IN ITEMS coff res)
    set(where "from_${form}.rc")
    file(READ "${WORK_DIR}/${where}" rc)
    # windres writes LF; make a CRLF one look the same.
    string(REPLACE "\r\n" "\n" rc "${rc}")

    # The icon group and every size in it at 32 bits per pixel. An entry reads
    # "\<width>\<height>\000\000", 1, <bits>, ... with octal bytes; 0 stands for 256.
    block_after("${rc}" "\"MAINICON\" 14" icons)
    if(icons STREQUAL "")
        fail("${where}: no icon group named MAINICON")
    else()
        expect_in("${where} MAINICON" "${icons}" "Has ${icon_count} elements")
        foreach(size IN LISTS ICON_SIZES)
            math(EXPR byte "${size} % 256")
            math(EXPR d1 "${byte} / 64")
            math(EXPR d2 "(${byte} / 8) % 8")
            math(EXPR d3 "${byte} % 8")
            set(octal "\\${d1}${d2}${d3}")
            expect_in("${where} MAINICON ${size}x${size}" "${icons}" "\"${octal}${octal}\\000\\000\", 1, 32,")
        endforeach()
    endif()

    block_after("${rc}" "1 VERSIONINFO" version)
    if(version STREQUAL "")
        fail("${where}: no VERSIONINFO with id 1")
    else()
        expect_in("${where} VERSIONINFO" "${version}" "FILEVERSION ${version_commas}\n")
        expect_in("${where} VERSIONINFO" "${version}" "PRODUCTVERSION ${version_commas}\n")
        expect_in("${where} VERSIONINFO" "${version}" "FILETYPE 0x1\n")
        # The string table runs from its BLOCK line to the VarFileInfo block.
        string(FIND "${version}" "BLOCK \"040904E4\"" at)
        string(FIND "${version}" "BLOCK \"VarFileInfo\"" var_at)
        if(at EQUAL -1)
            fail("${where}: no string table 040904E4 (US English, Windows-1252)")
        else()
            if(var_at LESS at)
                set(var_at -1)
            else()
                math(EXPR var_at "${var_at} - ${at}")
            endif()
            string(SUBSTRING "${version}" ${at} ${var_at} strings)
            foreach(pair IN ITEMS
                    "\"FileVersion\", \"${version_dots}\""
                    "\"ProductVersion\", \"${version_dots}\""
                    "\"ProductName\", \"Tavelnor\""
                    "\"FileDescription\", \"Tavelnor\""
                    "\"InternalName\", \"Project1\""
                    "\"OriginalFilename\", \"Project1.exe\"")
                expect_in("${where} 040904E4" "${strings}" "VALUE ${pair}\n")
            endforeach()
        endif()
        # The language and code page pair the string table is named after.
        string(FIND "${version}" "BLOCK \"VarFileInfo\"" at)
        if(at EQUAL -1)
            fail("${where}: no VarFileInfo block")
        else()
            string(SUBSTRING "${version}" ${at} -1 var_info)
            expect_in("${where} VarFileInfo" "${var_info}" "VALUE \"Translation\", 0x409, 1252\n")
        endif()
    endif()

    block_after("${rc}" "1 24 " manifest_block)
    if(manifest_block STREQUAL "")
        fail("${where}: no manifest (id 1, type 24)")
    else()
        string(FIND "${manifest_block}" "\nBEGIN\n" at)
        string(SUBSTRING "${manifest_block}" ${at} -1 body)
        decode_block("${body}" manifest)
        if(NOT manifest STREQUAL manifest_expected)
            fail("${where}: the embedded manifest differs from ${MANIFEST}:\n${manifest}")
        endif()
        foreach(needle IN ITEMS
                "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""
                "publicKeyToken=\"6595b64144ccf1df\""
                "<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>"
                ">PerMonitorV2</dpiAwareness>"
                ">true/pm</dpiAware>")
            expect_in("${where} manifest" "${manifest}" "${needle}")
        endforeach()
    endif()
endforeach()

if(failures)
    list(JOIN failures "\n  " report)
    message(FATAL_ERROR "The Windows resources are incomplete:\n  ${report}")
endif()
message(STATUS "Project1.rc compiles to COFF and .res with the icon (${icon_count} sizes), version ${version_dots} and the manifest")
