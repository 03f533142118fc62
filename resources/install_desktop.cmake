# Install step: the commands planwacht and planwachtbackup in <prefix>/bin, and the desktop
# entries that start the installed programs by their full paths.

set(root "$ENV{DESTDIR}")
set(program_dir "${CMAKE_INSTALL_PREFIX}/${PLANWACHT_INSTALL_DIR}")
set(bin_dir "${CMAKE_INSTALL_PREFIX}/${PLANWACHT_INSTALL_BINDIR}")
set(applications "${CMAKE_INSTALL_PREFIX}/${PLANWACHT_INSTALL_DATADIR}/applications")
file(MAKE_DIRECTORY "${root}${bin_dir}" "${root}${applications}")

# One argument of a desktop entry's Exec line: in double quotes with ", `, $ and \ escaped,
# then the string escapes of the entry and %% for a percent sign, so no path can change the
# command.
function(exec_argument out value)
    string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" quoted "${value}")
    string(REPLACE "\\" "\\\\" quoted "${quoted}")
    string(REPLACE "%" "%%" quoted "${quoted}")
    set(${out} "\"${quoted}\"" PARENT_SCOPE)
endfunction()

# A text in single quotes for sh.
function(sh_quote out value)
    string(REPLACE "'" "'\\''" quoted "${value}")
    set(${out} "'${quoted}'" PARENT_SCOPE)
endfunction()

# Planwacht finds its documents and companions through its own real path, so a link will do.
file(RELATIVE_PATH target "${bin_dir}" "${program_dir}/Planwacht")
file(REMOVE "${root}${bin_dir}/planwacht")
file(CREATE_LINK "${target}" "${root}${bin_dir}/planwacht" SYMBOLIC)
message(STATUS "Installing: ${root}${bin_dir}/planwacht -> ${target}")

# PlanwachtBackup opens the appointments of the folder it starts in: start it in Planwacht's
# data folder, chosen by the same rule as Planwacht's (the program folder while it can be
# written and lies outside /usr, else the user's data folder).
sh_quote(quoted_dir "${program_dir}")
file(WRITE "${root}${bin_dir}/planwachtbackup" "#!/bin/sh
# Starts PlanwachtBackup in the folder of Planwacht's data files.
dir=${quoted_dir}
case \"$dir\" in
/usr | /usr/*) beside=no ;;
*) if [ -w \"$dir\" ]; then beside=yes; else beside=no; fi ;;
esac
if [ $beside = yes ]; then
    cd \"$dir\"
else
    data=\"\${XDG_DATA_HOME:-$HOME/.local/share}/Planwacht\"
    mkdir -p \"$data\" && cd \"$data\"
fi
exec \"$dir/PlanwachtBackup\" \"$@\"
")
file(CHMOD "${root}${bin_dir}/planwachtbackup"
    PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                WORLD_READ WORLD_EXECUTE)
message(STATUS "Installing: ${root}${bin_dir}/planwachtbackup")

foreach(entry planwacht planwachtbackup)
    if(entry STREQUAL "planwacht")
        exec_argument(exec "${program_dir}/Planwacht")
    else()
        exec_argument(exec "${bin_dir}/planwachtbackup")
    endif()
    file(READ "${PLANWACHT_RESOURCES}/${entry}.desktop" text)
    string(REGEX MATCH "\nExec=[^\n]*" old_exec "${text}")
    string(REPLACE "${old_exec}" "\nExec=${exec}" text "${text}")
    file(WRITE "${root}${applications}/${entry}.desktop" "${text}")
    message(STATUS "Installing: ${root}${applications}/${entry}.desktop")
endforeach()
