# ssz_program_info(<target> <id> <file name> <description>): gives a program its manifest and
# version information (cmake/program.manifest.in, cmake/program_info.rc.in), with the
# project's version and the publisher's values.
function(ssz_program_info target id file description)
  set(SSZ_PROGRAM_ID ${id})
  set(SSZ_PROGRAM_FILE ${file})
  set(SSZ_PROGRAM_DESCRIPTION ${description})
  set(out ${CMAKE_CURRENT_BINARY_DIR})
  set(SSZ_MANIFEST ${out}/${id}.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/program.manifest.in ${out}/${id}.manifest @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/program_info.rc.in ${out}/${id}_info.rc @ONLY)
  set_source_files_properties(${out}/${id}_info.rc PROPERTIES OBJECT_DEPENDS ${out}/${id}.manifest)
  target_sources(${target} PRIVATE ${out}/${id}_info.rc)
endfunction()
