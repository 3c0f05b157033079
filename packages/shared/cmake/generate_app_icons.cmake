# Generates AppIcons from the image folder: one member per file, named by the
# file's base name in lower camel case ("-" and "_" break words; a word that
# begins with a digit keeps its case; the sub-folder plays no part).
#
#   cmake -DICON_DIR=<assets/icons> -DOUT_DIR=<folder> -P generate_app_icons.cmake
cmake_minimum_required(VERSION 3.25)

file(GLOB_RECURSE files RELATIVE ${ICON_DIR} ${ICON_DIR}/*.svg ${ICON_DIR}/*.png)
list(SORT files)

set(declarations "")
set(definitions "")
set(vector_rows "")
set(raster_rows "")
set(seen "")
foreach(file IN LISTS files)
  get_filename_component(base ${file} NAME_WE)
  get_filename_component(ext ${file} LAST_EXT)
  string(REGEX REPLACE "[-_]" ";" words "${base}")
  set(name "")
  foreach(word IN LISTS words)
    if(word STREQUAL "")
      continue()
    endif()
    if(name STREQUAL "" OR word MATCHES "^[0-9]")
      string(APPEND name "${word}")
    else()
      string(SUBSTRING "${word}" 0 1 first)
      string(SUBSTRING "${word}" 1 -1 rest)
      string(TOUPPER "${first}" first)
      string(APPEND name "${first}${rest}")
    endif()
  endforeach()
  if(name IN_LIST seen)
    message(FATAL_ERROR "Two icon files give the member name ${name} (${file})")
  endif()
  list(APPEND seen ${name})
  if(ext STREQUAL ".svg")
    string(APPEND declarations "    static VectorIcon ${name}(const IconArgs& args = {});\n")
    string(APPEND definitions
      "VectorIcon AppIcons::${name}(const IconArgs& args) { return icons_detail::vectorMember(\"${name}\", \"${file}\", args); }\n")
    string(APPEND vector_rows "        {\"${name}\", \"${file}\", &AppIcons::${name}},\n")
  else()
    string(APPEND declarations "    static const QPixmap& ${name}();\n")
    string(APPEND definitions
      "const QPixmap& AppIcons::${name}() {\n    static const QPixmap picture = icons_detail::rasterMember(\"${file}\");\n    return picture;\n}\n")
    string(APPEND raster_rows "        {\"${name}\", \"${file}\", &AppIcons::${name}},\n")
  endif()
endforeach()

set(header "// Generated from the image folder at build time. Do not edit.
#pragma once

#include <QList>
#include <QPixmap>
#include <QString>

#include \"shared/icons/vector_icon.h\"

namespace shared {

// The icon and picture set: one member per file of the image folder.
//   AppIcons::copy()                                  // own size, default tint
//   AppIcons::searchIcon({.color = c, .width = 20})  // tinted, 20 px wide
//   AppIcons::promoBanner()                           // a shared picture
struct AppIcons {
${declarations}
    // The flag of a two-letter code (either letter case): 80h wide, cover fit.
    static VectorIcon getFlag(const QString& code);

    struct VectorMember {
        const char* name;
        const char* file;
        IconBuilder builder;
    };
    struct RasterMember {
        const char* name;
        const char* file;
        const QPixmap& (*picture)();
    };
    // Every member, for galleries and checks.
    static const QList<VectorMember>& vectorMembers();
    static const QList<RasterMember>& rasterMembers();
};

}  // namespace shared
")

set(source "// Generated from the image folder at build time. Do not edit.
#include \"shared/icons/app_icons.h\"

namespace shared {

${definitions}
VectorIcon AppIcons::getFlag(const QString& code) { return icons_detail::flag(code); }

const QList<AppIcons::VectorMember>& AppIcons::vectorMembers() {
    static const QList<VectorMember> members = {
${vector_rows}    };
    return members;
}

const QList<AppIcons::RasterMember>& AppIcons::rasterMembers() {
    static const QList<RasterMember> members = {
${raster_rows}    };
    return members;
}

}  // namespace shared
")

file(MAKE_DIRECTORY ${OUT_DIR}/shared/icons)
# Rewrite only on change, so an unchanged folder rebuilds nothing.
file(CONFIGURE OUTPUT ${OUT_DIR}/shared/icons/app_icons.h CONTENT "${header}" @ONLY)
file(CONFIGURE OUTPUT ${OUT_DIR}/shared/icons/app_icons.cpp CONTENT "${source}" @ONLY)
