#pragma once
// Which program the engine is compiled into. The animation editor's targets define
// KILN_EDITOR_FORMS=1; every place where the editor's engine behaves differently tests
// kiln::editor_forms with if constexpr, or picks a constant from it, inside the one class.
//
// The two forms never meet in one executable. The engine's compiled part (the HTTP client)
// does not include this header, so the one library serves both programs.

#ifndef KILN_EDITOR_FORMS
#define KILN_EDITOR_FORMS 0
#endif

namespace kiln
{
inline constexpr bool editor_forms = KILN_EDITOR_FORMS != 0;
}
