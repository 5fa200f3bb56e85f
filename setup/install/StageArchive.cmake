# Gathers what the archive installs into a clean staging folder:
#   cmake -DBIN_DIR=<product folder> -DSTAGE=<folder> -DITEMS="a|b/c|..." -P StageArchive.cmake
# Missing items are passed over; folders are copied whole.
string(REPLACE "|" ";" item_list "${ITEMS}")
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE})
foreach(item IN LISTS item_list)
  if(EXISTS ${BIN_DIR}/${item})
    get_filename_component(dest ${STAGE}/${item} DIRECTORY)
    file(COPY ${BIN_DIR}/${item} DESTINATION ${dest} USE_SOURCE_PERMISSIONS)
  endif()
endforeach()
