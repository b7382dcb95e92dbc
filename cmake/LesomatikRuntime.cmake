# How a runtime (the prebuilt program docbuild copies a document into) is linked. Outside
# sanitizer builds it carries the C++ library itself, so a program starts sooner and runs where
# that library is another version, and, outside Debug builds, no symbols or debug information:
# what an author ships is a tenth of the size.
function(lesomatik_runtime_link_options target)
  if(NOT LESOMATIK_SANITIZE)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc $<$<NOT:$<CONFIG:Debug>>:-s>)
  endif()
endfunction()
