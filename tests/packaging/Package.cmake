# Builds the Debian package with CPack and lists what it holds; checks the
# files a person installing it needs and that it depends on the libraries
# the programs link. Variables: BUILD_DIR, WORKDIR.
file(REMOVE_RECURSE ${WORKDIR})
file(MAKE_DIRECTORY ${WORKDIR})

function(run output)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${BUILD_DIR} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    string(JOIN " " command ${ARGN})
    message(FATAL_ERROR "${command}: exit ${code}\n${out}${err}")
  endif()
  set(${output} "${out}" PARENT_SCOPE)
endfunction()

run(log cpack --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORKDIR})
file(GLOB package ${WORKDIR}/yarrowbit_*.deb)
if(NOT package)
  message(FATAL_ERROR "no package made:\n${log}")
endif()
run(contents dpkg-deb --contents ${package})
message("${package}:\n${contents}")
foreach(path
    ./usr/bin/yarrowbit
    ./usr/bin/yarrowbit-rankd
    ./usr/share/yarrowbit/GameText_en.json
    ./usr/share/applications/yarrowbit.desktop
    ./usr/share/metainfo/org.yarrowbit.Yarrowbit.metainfo.xml
    ./usr/share/icons/hicolor/48x48/apps/yarrowbit.png
    ./usr/lib/systemd/system/yarrowbit-rankd.service)
  string(FIND "${contents}" " ${path}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "not in the package: ${path}")
  endif()
endforeach()

run(depends dpkg-deb --field ${package} Depends)
message("Depends: ${depends}")
foreach(library libsdl2-2.0-0 libsdl2-mixer-2.0-0 libchipmunk7 libsqlite3-0 libcurl4)
  if(NOT depends MATCHES "${library}")
    message(FATAL_ERROR "the package does not depend on ${library}")
  endif()
endforeach()

execute_process(COMMAND dpkg-deb --fsys-tarfile ${package}
  COMMAND tar -xO ./usr/lib/systemd/system/yarrowbit-rankd.service
  OUTPUT_VARIABLE unit RESULT_VARIABLE code)
if(NOT code EQUAL 0 OR NOT unit MATCHES "\nExecStart=/usr/bin/yarrowbit-rankd ")
  message(FATAL_ERROR "the packaged unit does not start /usr/bin/yarrowbit-rankd:\n${unit}")
endif()
