#pragma once

// The "tvkzkiss" format of style sheets: a text tree with
//   StyleName <name>                    not used
//   CreationInstructionSet <file>       the instruction file of the sheet,
//                                       loaded and held by the style
//   Fonts                               each child "<any> <alias> <file>":
//   {                                   the font file is loaded, renamed to
//       Font Main Fonts\Main.tvkfont    the alias and kept by the GUI manager
//   }
//   Classes                             each child a style class named by
//   {                                   its key:
//       MenuButton
//       {
//           Image <name or file>        a material held under that name, else
//                                       the material file, loaded
//           Font <name or file>         a font held under that name (an
//                                       alias), else the font file, loaded
//           Orientation <text>          "TopToBottom" ... ("LeftToRight" else)
//           FontSize <number>
//           TextAlign <text>            "RightAligned", "Centered",
//                                       "Justified" ("LeftAligned" else)
//           ForeColor <r g b a>
//           BackColor <r g b a>
//           States                      each child a state class for the
//           {                           window state bits of its value
//               Over Over|Down          ("Over|Down"), with properties of
//               {                       its own (it inherits nothing)
//                   Image ...
//               }
//           }
//       }
//   }
// "StyleName", "CreationInstructionSet", "Fonts", "Classes" and "States" are
// found by a depth-first search, the properties among the node's children;
// the first match wins. A later class of the same name replaces an earlier
// one. A sheet cut short, ending inside a block, fails the check naming the
// file and the block's line before anything of it is used. A sheet without
// "CreationInstructionSet" (or whose value is not a file name) or without
// "Classes", a "Fonts" child without an alias and a file name, or an "Image"
// or "Font" that names neither a resource nor a valid file name, loads the
// rest with a Warning.
//
// GUI::CStyleLoader fills a CStyle; the GUI manager registers it under
// "tvkzkiss".

#include "engine/resources/ResourceLoader.h"
#include "engine/resources/ResourceLoaderFactory.h"

namespace GUI
{
class CStyleLoader : public Engine::CResourceLoader
{
    ZK_DECLARE_TYPE(CStyleLoader, Engine::CResourceLoader)

    void Load(const Engine::CResourceHandle& _Handle, Base::CStreamReader& _Reader, uint32_t _uSize) override;
    Engine::CResourceHandle CreateHandle(const Base::CString& _strName) override;
};

using CStyleLoaderFactory = Engine::CTypedResourceLoaderFactory<CStyleLoader>;
} // namespace GUI
