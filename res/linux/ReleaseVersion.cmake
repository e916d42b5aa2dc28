# The release the user sees is the text of Edit_SoftVer in window/Unit1.ui (the program shows it
# in its caption and sends it with the update request). The desktop metadata and the .deb take
# the same text from there, so a new release is made by changing the form alone.
# Sets TAVELNOR_RELEASE_VERSION (1.0.20140808) and TAVELNOR_RELEASE_DATE (2014-08-08, from the
# date stamp that ends the version).
include_guard(DIRECTORY)

set(_tavelnor_form "${PROJECT_SOURCE_DIR}/window/Unit1.ui")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_tavelnor_form}")
file(READ "${_tavelnor_form}" _tavelnor_ui)

# The widget's own block: from its name to the first </widget> after it.
string(FIND "${_tavelnor_ui}" "name=\"Edit_SoftVer\"" _tavelnor_at)
if(_tavelnor_at LESS 0)
    message(FATAL_ERROR "${_tavelnor_form} has no widget named Edit_SoftVer to take the version from")
endif()
string(SUBSTRING "${_tavelnor_ui}" ${_tavelnor_at} -1 _tavelnor_ui)
string(FIND "${_tavelnor_ui}" "</widget>" _tavelnor_end)
string(SUBSTRING "${_tavelnor_ui}" 0 ${_tavelnor_end} _tavelnor_ui)

set(_tavelnor_d "[0-9][0-9]")
if(NOT _tavelnor_ui MATCHES "<property name=\"text\"><string>([0-9]+\\.[0-9]+\\.(${_tavelnor_d}${_tavelnor_d})(${_tavelnor_d})(${_tavelnor_d}))</string>")
    message(FATAL_ERROR "Edit_SoftVer's text in ${_tavelnor_form} is not a version of the form "
        "1.0.YYYYMMDD; the desktop metadata and the package need one")
endif()
set(TAVELNOR_RELEASE_VERSION "${CMAKE_MATCH_1}")
set(TAVELNOR_RELEASE_DATE "${CMAKE_MATCH_2}-${CMAKE_MATCH_3}-${CMAKE_MATCH_4}")

unset(_tavelnor_form)
unset(_tavelnor_ui)
unset(_tavelnor_at)
unset(_tavelnor_end)
unset(_tavelnor_d)
