# The installed package: lxpackConfig.cmake with the exported Lx:: targets (find_package
# (lxpack)), its version file, and lxpack.pc for pkg-config.
include(CMakePackageConfigHelpers)

set(LX_CMAKE_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/lxpack)
install(EXPORT lxpackTargets NAMESPACE Lx:: DESTINATION ${LX_CMAKE_INSTALL_DIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/lxpackConfig.cmake.in
  ${PROJECT_BINARY_DIR}/lxpackConfig.cmake INSTALL_DESTINATION ${LX_CMAKE_INSTALL_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/lxpackConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/lxpackConfig.cmake ${PROJECT_BINARY_DIR}/lxpackConfigVersion.cmake
  DESTINATION ${LX_CMAKE_INSTALL_DIR})

# pkg-config: the whole library without the Qt backend, in link order.
set(LX_PC_LIBS "-llx_design -llx_dialogs -llx_thesaurus -llx_spell -llx_parse -llx_user_words -llx_config -llx_lang -llx_thesaurus_file -llx_dictionary -llx_host_ui -llx_host_core")
configure_file(${PROJECT_SOURCE_DIR}/cmake/lxpack.pc.in ${PROJECT_BINARY_DIR}/lxpack.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/lxpack.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
