# Writes a C++ source that carries bitmap files as byte arrays, each under its file name without
# ".bmp", for builds that cannot take them as Windows resources.
#   cmake -DFILES=<a.bmp;b.bmp;...> -DOUTPUT=<file.cpp> -P EmbedTiles.cmake
set(arrays "")
set(entries "")
foreach(path IN LISTS FILES)
  get_filename_component(name "${path}" NAME_WE)
  file(READ "${path}" hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND arrays "constexpr std::uint8_t file${name}[${size}] = {${bytes}};\n")
  string(APPEND entries "    {\"${name}\", file${name}},\n")
endforeach()
file(WRITE "${OUTPUT}.tmp"
  "// Made at build time from the bitmaps in res/; do not edit.\n"
  "#include \"EmbeddedTiles.h\"\n\nnamespace vg {\n\nnamespace {\n\n${arrays}\n"
  "constexpr EmbeddedFile files[] = {\n${entries}};\n\n}  // namespace\n\n"
  "std::span<const EmbeddedFile> embeddedFiles() {\n    return files;\n}\n\n}  // namespace vg\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
