#pragma once

// GUI::CDialogForm: what the dialog boxes (CMessageBox, CInputBox) share. The
// box binds its direct children by name as they are added: "Title" and
// "Text", texts, and one button per answer the box class lists. A child of
// one of these names but of another class fails the check "Bad cast, object
// type is not this one"; a child of the same name replaces the one bound
// before; a bound child that is removed is dropped.
//
// A bound button's click sets the result to its answer and hides the box
// (unless the box class keeps it open: TakesAnswer).
// Whenever the box is hidden it gives up the focus, lets the box class raise
// its Closed event (RaiseClosed), and asks the module holding it to destroy
// it (deleted at the end of that module's next update; a box that no module
// holds is left to its owner).
//
// The Show functions build a box with Create, fill it and hand it to Present.
//
// The default answer: as the box shows, the button its Return key clicks
// (GetReturnButton) takes the state Selected and every other answer button
// loses it, so that the style draws the default apart from the button the
// pointer lights (Over).
//
// Fitting: a box shows its title and text whole. As it is presented, or at
// its first update with their fonts ready after the texts were set (or after
// RequestFit), a word wider than its window is broken (after a folder's '/'
// where one fits), and a window too short for its lines grows by what it
// lacks: the box's other windows below it move down by as much, those around
// it (the panel) grow by as much, and the box moves up by half of it, so that
// it stays centred (never above the top of the screen). Windows that cover
// the whole form (a shade) are left as they are. A box never shrinks.

#include "ui/Button.h"
#include "ui/ComponentFactory.h"
#include "ui/Form.h"

#include "foundation/Event.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace GUI
{
class CText;

class CDialogForm : public CForm
{
    ZK_DECLARE_TYPE(CDialogForm, CForm)

    // Unsubscribes from the buttons still bound.
    ~CDialogForm() override;

    void OnChildAdded(CWindow* _pChild) override;
    void OnChildRemoved(CWindow* _pChild) override;
    // Takes the focus and marks the default answer (see the file comment).
    void OnShow() override;
    // Gives up the focus, reports the result once and goes.
    void OnHide() override;

    CText* GetTitle() const { return m_pTitle; }
    CText* GetTextWindow() const { return m_pText; }

    // The window's update, then the fitting when one is due.
    void Update(float _fDt) override;
    // Fits the texts at the next update (see the file comment).
    void RequestFit() { m_bFitPending = true; }
    bool IsFitPending() const { return m_bFitPending; }

protected:
    // An answer button: the child name it binds and the result it gives.
    struct SAnswer
    {
        const char* m_pName;
        int32_t m_iResult;
    };

    // _Answers lists the buttons; _iResult is the result until one is clicked.
    CDialogForm(const Base::CCRCString& _Name, std::initializer_list<SAnswer> _Answers, int32_t _iResult);

    // Raises the box's Closed event with the result and drops its handlers.
    virtual void RaiseClosed() = 0;
    // Whether the answer clicked closes the box (every answer does here).
    virtual bool TakesAnswer(int32_t /*_iResult*/) { return true; }

    // The button bound for the answer giving this result, or null.
    CButton* GetAnswerButton(int32_t _iResult) const;
    int32_t GetResultValue() const { return m_iResult; }

    static bool IsNamed(const CWindow* _pWindow, const char* _pName);

    // A fresh box of class T named _pName, built from the set (the set named
    // _pName when the name is empty), or null after an Error naming _pCaller
    // when the set is not registered (or the GUI is not started).
    template <class T>
    static T* Create(const Base::CString& _strSetName, const char* _pName, const char* _pCaller)
    {
        const Base::CString strSet = _strSetName.IsEmpty() ? Base::CString(_pName) : _strSetName;
        T* pBox = nullptr;
        if (CComponentFactory* pFactory = GetDialogFactory())
            pBox = pFactory->CreateComponentAs<T>(strSet, Base::CCRCString(_pName));
        if (!pBox)
            LogNotRegistered(_pCaller, strSet);
        return pBox;
    }
    // Sets the title and the text of the windows the set defines.
    void SetTexts(const Base::CString& _strTitle, const Base::CString& _strText);
    // Destroys the box, then fails the check.
    [[noreturn]] void Fail(const char* _pCondition, const char* _pMessage);
    // Puts the box in the GUI manager's system module and shows it.
    void Present();

private:
    struct SAnswerSlot
    {
        SAnswer m_Answer;
        CButton* m_pButton = nullptr;
    };
    using ButtonSubscriber = Base::CEventMemberSubscriber<CDialogForm, void(CButton*)>;

    // The factory of the started GUI manager when it has a system module.
    static CComponentFactory* GetDialogFactory();
    static void LogNotRegistered(const char* _pCaller, const Base::CString& _strSet);

    void OnAnswer(CButton* _pButton);
    void Unbind(SAnswerSlot& _Slot);
    // Fits the texts when a fitting is due and their fonts are ready.
    void FitTextsIfDue();
    // Fits one text window; false while its font is not ready.
    bool FitText(CText& _Text);

    ButtonSubscriber m_AnswerSubscriber;
    std::vector<SAnswerSlot> m_Answers;
    CText* m_pTitle = nullptr;
    CText* m_pText = nullptr;
    int32_t m_iResult;
    bool m_bFitPending = false;
};
} // namespace GUI
