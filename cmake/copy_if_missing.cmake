# Copies SRC to DST unless DST exists: a file the user has (with the database
# key that tools/makedb adds to it) is never replaced. The copy is readable by
# its owner only, as it is going to hold that key.
if(NOT EXISTS "${DST}")
  configure_file("${SRC}" "${DST}" COPYONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE)
endif()
