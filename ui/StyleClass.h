#pragma once

// GUI::CStyleClass: one named look of a style (CStyle): an image (material),
// a font, an orientation, fore and back colours, a text alignment and a font
// size. For chosen combinations of window state bits it holds state classes
// (CStyleStateClass) that replace the whole look while a window is in such a
// state; FindStateClass picks the one that fits.
//
// Images read the image and the fore colour; texts read the font, the fore
// colour, the font size and the alignment.

#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/resources/ResourceHandle.h"
#include "foundation/CRCString.h"
#include "foundation/Color.h"
#include "foundation/Uncopyable.h"

#include <cstdint>

namespace GUI
{
class CStyleStateClass;

class CStyleClass : public Base::IUncopyable
{
    ZK_DECLARE_TYPE(CStyleClass, Base::IUncopyable)

    explicit CStyleClass(const Base::CCRCString& _Name);
    // Deletes the state classes of the list.
    ~CStyleClass() override;

    // Puts the state class at the front of the list (taking ownership) and
    // makes this class its owner: the list runs from the state class added
    // last to the one added first.
    void AddStateClass(CStyleStateClass* _pStateClass);
    CStyleStateClass* GetFirstStateClass() const { return m_pFirstStateClass; }

    // The class itself or the state class that fits the state bits:
    // - state 0, or no state class: the class itself;
    // - a state class whose bits equal the state wins at once;
    // - otherwise, walking the list, a state class holding every bit of the
    //   state becomes the candidate when there is none yet or the candidate so
    //   far only shares some bits; one that shares some bits becomes the
    //   candidate only when there is none yet;
    // - the candidate, or the class itself when there is none.
    const CStyleClass* FindStateClass(uint32_t _uState) const;

    const Engine::CTypedResourceHandle<Engine::CMaterial>& GetImage() const { return m_Image; }
    void SetImage(const Engine::CTypedResourceHandle<Engine::CMaterial>& _Image) { m_Image = _Image; }
    const Engine::CTypedResourceHandle<Engine::CFont>& GetFont() const { return m_Font; }
    void SetFont(const Engine::CTypedResourceHandle<Engine::CFont>& _Font) { m_Font = _Font; }
    uint32_t GetOrientation() const { return m_uOrientation; }
    void SetOrientation(uint32_t _uOrientation) { m_uOrientation = _uOrientation; }
    const Base::CCRCString& GetName() const { return m_Name; }
    const Maths::CColor& GetForeColor() const { return m_ForeColor; }
    void SetForeColor(const Maths::CColor& _Color) { m_ForeColor = _Color; }
    const Maths::CColor& GetBackColor() const { return m_BackColor; }
    void SetBackColor(const Maths::CColor& _Color) { m_BackColor = _Color; }
    uint32_t GetTextAlign() const { return m_uTextAlign; }
    void SetTextAlign(uint32_t _uTextAlign) { m_uTextAlign = _uTextAlign; }
    float GetFontSize() const { return m_fFontSize; }
    void SetFontSize(float _fSize) { m_fFontSize = _fSize; }

    // True the first time only: texts report a font they cannot draw with once
    // per class.
    bool TakeFontReport() const
    {
        const bool bFirst = !m_bFontReported;
        m_bFontReported = true;
        return bFirst;
    }

private:
    CStyleStateClass* m_pFirstStateClass = nullptr;
    Engine::CTypedResourceHandle<Engine::CMaterial> m_Image;
    Engine::CTypedResourceHandle<Engine::CFont> m_Font;
    uint32_t m_uOrientation = 2;
    Base::CCRCString m_Name;
    Maths::CColor m_ForeColor{1.0f, 1.0f, 1.0f, 1.0f};
    Maths::CColor m_BackColor{0.0f, 0.0f, 0.0f, 1.0f};
    uint32_t m_uTextAlign = 0;
    float m_fFontSize = -1.0f;
    mutable bool m_bFontReported = false;
};
} // namespace GUI
