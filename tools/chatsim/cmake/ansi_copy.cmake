# cmake -DIN=<utf-8 file> -DOUT=<file> -P ansi_copy.cmake
# Writes IN as the chat client's PC keeps its text files: lines ended by CR LF, in the ANSI
# code page of a Chinese Windows (GBK).
file(READ "${IN}" content)
string(REPLACE "\r\n" "\n" content "${content}")
string(REPLACE "\n" "\r\n" content "${content}")
file(WRITE "${OUT}.crlf" "${content}")
execute_process(COMMAND iconv -f UTF-8 -t GBK "${OUT}.crlf" OUTPUT_FILE "${OUT}"
                RESULT_VARIABLE failed)
file(REMOVE "${OUT}.crlf")
if(failed)
  message(FATAL_ERROR "iconv could not write ${OUT} in GBK")
endif()
