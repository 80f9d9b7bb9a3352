# The programs the package installs, one line each where the program is made:
#   gw_programm_installieren(TARGET)
# puts the program into bin (stripped when packed, CPACK_STRIP_FILES) and its
# debug symbols into the package gatewardensoft-dbgsym, under
# /usr/lib/debug/.build-id/ where gdb and debuginfod look for them by the
# program's build id. Everything else installed belongs to the package
# gatewardensoft. The target gw_paketinhalt (packaging/) builds every program
# and every file the packages take, and nothing else.
include(GNUInstallDirs)
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME gatewardensoft)

# What the packages take is built by these targets.
function(gw_paketinhalt_dazu)
  set_property(GLOBAL APPEND PROPERTY GW_PAKETINHALT ${ARGN})
endfunction()

function(gw_programm_installieren ziel)
  gw_paketinhalt_dazu(${ziel})
  install(TARGETS ${ziel} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(CODE "set(gw_programm \"$<TARGET_FILE:${ziel}>\")
    set(gw_ablage \"${CMAKE_CURRENT_BINARY_DIR}/${ziel}.debug\")
    include(\"${PROJECT_SOURCE_DIR}/cmake/Debugsymbole.cmake\")"
    COMPONENT dbgsym)
endfunction()
