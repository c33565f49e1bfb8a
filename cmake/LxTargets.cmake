# lx_add_library(<target> EXPORT <name> SOURCES ... [LINK ...])
# Adds a static library of lxpack: include roots for the build tree and the installed
# tree, the alias Lx::<name>, the exported name <name>, and (with LX_INSTALL) install
# rules for the library and the headers of its folder.
include(GNUInstallDirs)

set(LX_INCLUDE_INSTALL_DIR ${CMAKE_INSTALL_INCLUDEDIR}/lxpack)

function(lx_add_library target)
  cmake_parse_arguments(arg "" "EXPORT" "SOURCES;LINK" ${ARGN})
  add_library(${target} STATIC ${arg_SOURCES})
  add_library(Lx::${arg_EXPORT} ALIAS ${target})
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${arg_EXPORT} POSITION_INDEPENDENT_CODE ON)
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
                                              $<INSTALL_INTERFACE:${LX_INCLUDE_INSTALL_DIR}>)
  target_compile_features(${target} PUBLIC cxx_std_20)
  if(arg_LINK)
    target_link_libraries(${target} PUBLIC ${arg_LINK})
  endif()
  lx_install_target(${target})
  # The folder's headers, at the same path below the installed include root.
  if(LX_INSTALL)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/ DESTINATION ${LX_INCLUDE_INSTALL_DIR}/${folder}
            FILES_MATCHING PATTERN "*.h")
  endif()
endfunction()

# Installs a library or program (when lxpack adds install rules: LX_INSTALL).
function(lx_install_target target)
  if(NOT LX_INSTALL)
    return()
  endif()
  install(TARGETS ${target} EXPORT lxpackTargets
          ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
          LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
          RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()
