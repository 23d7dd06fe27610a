# Debian's librecast-dev ships no CMake or pkg-config files.
find_path(Recast_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation)
find_library(Recast_Recast_LIBRARY Recast)
find_library(Recast_Detour_LIBRARY Detour)
find_library(Recast_DetourCrowd_LIBRARY DetourCrowd)
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Recast REQUIRED_VARS Recast_INCLUDE_DIR Recast_Recast_LIBRARY
                                  Recast_Detour_LIBRARY Recast_DetourCrowd_LIBRARY)
if(Recast_FOUND)
  foreach(lib Recast Detour DetourCrowd)
    if(NOT TARGET Recast::${lib})
      add_library(Recast::${lib} UNKNOWN IMPORTED)
      set_target_properties(Recast::${lib} PROPERTIES IMPORTED_LOCATION "${Recast_${lib}_LIBRARY}"
                            INTERFACE_INCLUDE_DIRECTORIES "${Recast_INCLUDE_DIR}")
    endif()
  endforeach()
  # Link order: crowd needs detour, detour stands alone.
  set_property(TARGET Recast::DetourCrowd APPEND PROPERTY INTERFACE_LINK_LIBRARIES Recast::Detour)
endif()
