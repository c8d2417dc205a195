# Turns a declaration table into a C++ source holding its text unchanged.
file(READ ${INPUT} text)
string(FIND "${text}" ")korva\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${INPUT} contains the raw-string delimiter")
endif()
file(WRITE ${OUTPUT} "// Generated from tables/${NAME}.tbl; edit the table, not this file.\nnamespace korva::services::tables {\nextern const char* const ${NAME};\nconst char* const ${NAME} = R\"korva(${text})korva\";\n}\n")
