# Writes the game's palette header from the "palette" of the shell art manifest, so the pictures
# the game paints at run time take the baked art's colours from the one place the baker reads.
#   cmake -DMANIFEST=assets/shell_art.json -DOUT=.../game/art/palette.h -P palette.cmake
# The header is rewritten only when a colour changes, so editing a picture rebuilds nothing.
file(READ "${MANIFEST}" json)
string(JSON count ERROR_VARIABLE failed LENGTH "${json}" palette)
if(failed)
  message(FATAL_ERROR "${MANIFEST}: wants an object \"palette\" of name -> \"#rrggbb\" (${failed})")
endif()

set(body "")
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON name MEMBER "${json}" palette ${i})
  string(JSON value GET "${json}" palette ${name})
  if(NOT name MATCHES "^[a-z][a-z0-9_]*$")
    message(FATAL_ERROR "${MANIFEST}: palette name \"${name}\" is not lower_case_with_underscores")
  endif()
  # The run-time painters give alpha on their own; a palette colour is opaque.
  if(NOT value MATCHES "^#[0-9a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F]$")
    message(FATAL_ERROR "${MANIFEST}: palette colour \"${name}\" is \"${value}\" (want #rrggbb)")
  endif()
  string(TOUPPER "${name}" upper)
  string(SUBSTRING "${value}" 1 6 hex)
  string(TOLOWER "${hex}" hex)
  string(APPEND body "inline constexpr uint32_t ${upper} = 0x${hex};\n")
endforeach()

set(text "#pragma once
// Written by tools/palette.cmake from assets/shell_art.json; edit the manifest, not this file.
// The house palette as 0xrrggbb.
#include <cstdint>

namespace game::art::palette {

${body}
}  // namespace game::art::palette
")
file(WRITE "${OUT}.tmp" "${text}")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
