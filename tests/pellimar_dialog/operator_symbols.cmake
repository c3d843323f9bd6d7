# cmake -DNM=nm -DPLUGIN=Pellimar.8bf -DPRESENT=a.obj|b.obj -DABSENT=c.obj|d.obj -P operator_symbols.cmake
#
# Of Tovric's operator only the gamma stage belongs in Pellimar.8bf: every
# global symbol that the PRESENT objects define must be in the plug-in's
# symbol table, and none that the ABSENT objects define.
cmake_minimum_required(VERSION 3.20)

function(global_symbols out)
  execute_process(COMMAND ${NM} --defined-only -g ${ARGN}
                  OUTPUT_VARIABLE text RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${NM} failed on ${ARGN}")
  endif()
  string(REGEX MATCHALL "[0-9a-fA-F]+ [A-Z] [^\r\n]+" lines "${text}")
  set(names)
  foreach(line ${lines})
    string(REGEX REPLACE "^[0-9a-fA-F]+ [A-Z] " "" name "${line}")
    list(APPEND names ${name})
  endforeach()
  list(REMOVE_DUPLICATES names)
  set(${out} ${names} PARENT_SCOPE)
endfunction()

string(REPLACE "|" ";" present_objects "${PRESENT}")
string(REPLACE "|" ";" absent_objects "${ABSENT}")
global_symbols(plugin ${PLUGIN})
global_symbols(present ${present_objects})
global_symbols(absent ${absent_objects})

set(problems)
foreach(name ${present})
  if(NOT name IN_LIST plugin)
    list(APPEND problems "missing ${name}")
  endif()
endforeach()
foreach(name ${absent})
  if(name IN_LIST plugin)
    list(APPEND problems "linked in ${name}")
  endif()
endforeach()
if(problems)
  string(REPLACE ";" "\n  " problems "${problems}")
  message(FATAL_ERROR "${PLUGIN}:\n  ${problems}")
endif()
