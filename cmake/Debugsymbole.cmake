# Install step of gw_programm_installieren: the debug symbols of the program
# gw_programm (as built, not stripped), written to gw_ablage and installed as
# lib/debug/.build-id/XX/REST.debug after the program's build id, as Debian's
# own -dbgsym packages hold them.
execute_process(COMMAND readelf -n "${gw_programm}" OUTPUT_VARIABLE gw_notizen COMMAND_ERROR_IS_FATAL ANY)
if(NOT gw_notizen MATCHES "Build ID: ([0-9a-f][0-9a-f])([0-9a-f]+)")
  message(FATAL_ERROR "${gw_programm} has no build id: its debug symbols could not be found by it")
endif()
set(gw_verzeichnis "${CMAKE_INSTALL_PREFIX}/lib/debug/.build-id/${CMAKE_MATCH_1}")
set(gw_name "${CMAKE_MATCH_2}.debug")
execute_process(COMMAND objcopy --only-keep-debug --compress-debug-sections "${gw_programm}" "${gw_ablage}"
  COMMAND_ERROR_IS_FATAL ANY)
file(INSTALL "${gw_ablage}" DESTINATION "${gw_verzeichnis}" RENAME "${gw_name}"
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
