# Run by CPack on each Debian package it made: the package again, with the
# Installed-Size that dpkg-gencontrol would compute and its folders 0755.
# CPack adds up what the file system reports, directories included, whose
# sizes differ between ext4, tmpfs and btrfs; dpkg counts each file by its
# length rounded up to a KiB and every other entry (a directory; a symbolic
# link, whose target is shorter than a KiB) as 1 KiB. And CPack makes the
# folders with the builder's umask (the files have their modes from install()).
find_program(DPKG_DEB dpkg-deb REQUIRED)

set(directory OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Counts the package's files in KiB as dpkg does, and gives its folders their mode.
function(installed_size root result)
    file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE "${root}" "${root}/*")
    list(FILTER entries EXCLUDE REGEX "^DEBIAN(/|$)")
    set(kib 1)  # the root folder, which dpkg counts too
    foreach(entry IN LISTS entries)
        set(entry "${root}/${entry}")
        if(IS_SYMLINK "${entry}")
            math(EXPR kib "${kib} + 1")
        elseif(IS_DIRECTORY "${entry}")
            math(EXPR kib "${kib} + 1")
            file(CHMOD "${entry}" PERMISSIONS ${directory})
        else()
            file(SIZE "${entry}" bytes)
            math(EXPR kib "${kib} + (${bytes} + 1023) / 1024")
        endif()
    endforeach()
    set(${result} ${kib} PARENT_SCOPE)
endfunction()

foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "\\.deb$")
        continue()
    endif()
    set(root "${package}.contents")
    file(REMOVE_RECURSE "${root}")
    execute_process(COMMAND ${DPKG_DEB} --raw-extract "${package}" "${root}" COMMAND_ERROR_IS_FATAL ANY)
    installed_size("${root}" kib)
    file(READ "${root}/DEBIAN/control" control)
    string(REGEX REPLACE "\nInstalled-Size: [0-9]+\n" "\nInstalled-Size: ${kib}\n" control "${control}")
    file(WRITE "${root}/DEBIAN/control" "${control}")
    # The folders that dpkg-deb made, and the control files, as Debian wants them.
    file(CHMOD "${root}" "${root}/DEBIAN" PERMISSIONS ${directory})
    file(GLOB control_files "${root}/DEBIAN/*")
    file(CHMOD ${control_files} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    file(REMOVE "${package}")
    execute_process(COMMAND ${DPKG_DEB} --root-owner-group -Zxz --build "${root}" "${package}"
                    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE "${root}")
endforeach()
