# Installs the build into a fresh prefix, checks the launcher files with
# their validators and plays the installed game headless from there, with
# nothing pointing it at the build tree. Variables: BUILD_DIR, WORKDIR,
# SCRIPT, CHECKER, BUILD_RES_DIR.
file(REMOVE_RECURSE ${WORKDIR})
set(prefix ${WORKDIR}/prefix)

function(run)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${WORKDIR} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT code EQUAL 0)
    string(JOIN " " command ${ARGN})
    message(FATAL_ERROR "${command}: exit ${code}\n${out}")
  endif()
endfunction()

file(MAKE_DIRECTORY ${WORKDIR})
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

set(expected
  bin/yarrowbit
  bin/yarrowbit-rankd
  share/yarrowbit/GameText_en.json
  share/applications/yarrowbit.desktop
  share/metainfo/org.yarrowbit.Yarrowbit.metainfo.xml
  lib/systemd/system/yarrowbit-rankd.service)
foreach(size 16 24 32 48 64 128 256 512)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/yarrowbit.png)
endforeach()
foreach(path ${expected})
  if(NOT EXISTS ${prefix}/${path})
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()
file(GLOB_RECURSE build_files RELATIVE ${prefix}/share/yarrowbit ${prefix}/share/yarrowbit/*.cmake ${prefix}/share/yarrowbit/*.stamp)
if(build_files)
  message(FATAL_ERROR "build files installed with the assets: ${build_files}")
endif()

run(desktop-file-validate ${prefix}/share/applications/yarrowbit.desktop)
run(appstreamcli validate --no-net --strict ${prefix}/share/metainfo/org.yarrowbit.Yarrowbit.metainfo.xml)
file(STRINGS ${prefix}/lib/systemd/system/yarrowbit-rankd.service exec REGEX "^ExecStart=")
if(NOT exec MATCHES "^ExecStart=${prefix}/bin/yarrowbit-rankd ")
  message(FATAL_ERROR "the unit does not start the installed server: ${exec}")
endif()

run(${CMAKE_COMMAND} -E env --unset=YB_RES_DIR ${prefix}/bin/yarrowbit --headless --script ${SCRIPT}
  --data-dir data --log run.log --seed 7)
run(${CHECKER} --log run.log
  --expect "runner: resources: ${prefix}/share/yarrowbit"
  --absent "resources: ${BUILD_RES_DIR}"
  --expect "yarrowbit: restart GAME!!!!"
  --expect "platform: screenshot written: game.png (1080x1920)")

# A window, on SDL's display-less driver, takes its icon from the installed assets.
run(${CMAKE_COMMAND} -E env --unset=YB_RES_DIR SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
  ${prefix}/bin/yarrowbit --frames 3 --data-dir data --log window.log)
run(${CHECKER} --log window.log --expect "platform: window icon icon/yarrowbit.png, 128x128")
