// The registration framework on the real script library: the test API builds
// cleanly, value records travel by value, string constants, casts between
// handle types, and refused registrations.

#include "tests/scripting/ScriptTestSupport.h"

#include "scripting/ScriptTypeRegistrar.h"

#include "foundation/Color.h"
#include "foundation/Float3.h"

#include <cstddef>
#include <cstring>

using namespace ScriptTest;
using Scripting::CScriptTypeRegistrar;

namespace
{
// Native functions here are registered with the script engine, and short scripts built from text
// use them together with the test API. Each test registers what its script needs, builds the
// script through the fixture, and then reads the outcome from script globals, from the strings the
// script recorded or from the log. Registration has to come before the build, because a script can
// only name types and functions the engine already knows. The compiler, log and program list
// belong to the fixture, and the last test replaces the compiler while it runs.
Maths::CFloat3 MakeFloat3(float _x, float _y, float _z)
{
    return Maths::CFloat3(_x, _y, _z);
}
Maths::CColor MakeColor(float _r, float _g, float _b, float _a)
{
    return Maths::CColor(_r, _g, _b, _a);
}
Maths::CSize2f MakeSize(float _fWidth, float _fHeight)
{
    return Maths::CSize2f(_fWidth, _fHeight);
}
Maths::CFloat2 MakeFloat2(float _x, float _y)
{
    return Maths::CFloat2(_x, _y);
}
// The added "!" makes the result differ from the argument, so "made" coming back as "made!" shows
// that the native code ran and its new string reached the script.
Base::CString MakeText(const Base::CString& _strText)
{
    return _strText + "!";
}
// Only its address is used, for a registration that is expected to be refused, so the body has
// nothing to do.
void Nothing(void*) {}
} // namespace

TEST_F(CScriptTest, TestApiBuildsCleanlyAndComputes)
{
    // The options string lists how the script library was built. strstr gives null when the flag
    // is absent, and the failure then prints the whole string.
    EXPECT_NE(std::strstr(AS::asGetLibraryOptions(), "AS_X64_GCC"), nullptr) << AS::asGetLibraryOptions();
    // The doubled backslash leaves the escape \0 for the script compiler to turn into a null
    // character. A plain \0 here would put the null into the script source itself.
    Scripting::CAngelScriptProgram* pProgram = BuildText("CFloat2 sum;\n"
                                                         "CString joined;\n"
                                                         "CString cut;\n"
                                                         "uint cutLength;\n"
                                                         "void main()\n"
                                                         "{\n"
                                                         "    CFloat2 a; a.x = 1; a.y = 2;\n"
                                                         "    CFloat2 b; b.x = 10; b.y = 20;\n"
                                                         "    CFloat2 c = a + b;\n"
                                                         "    sum = c;\n"
                                                         "    CString s = \"world\";\n"
                                                         "    joined = \"Hello \" + s;\n"
                                                         "    cut = \"ab\\0cd\";\n"
                                                         "    cutLength = cut.GetLength();\n"
                                                         "}\n");
    // An ASSERT leaves the test at once, which matters because the lines below call the program
    // and dereference its globals.
    ASSERT_TRUE(pProgram->IsCompiled()) << m_Log.All();
    // The globals are assigned inside main, so this call has to come before they are read.
    EXPECT_TRUE(pProgram->Call(nullptr, 0, 0));
    EXPECT_FALSE(m_Log.Has("ERROR")) << m_Log.All();
    EXPECT_FALSE(m_Log.Has("Failed in call")) << m_Log.All();
    // The registered operator adds by component: 1 + 10 = 11 and 2 + 20 = 22. The type given to
    // GlobalOf must match the one the script declared.
    EXPECT_EQ(*GlobalOf<Maths::CFloat2>(*pProgram, "sum"), Maths::CFloat2(11.0f, 22.0f));
    EXPECT_EQ(*GlobalOf<Base::CString>(*pProgram, "joined"), "Hello world");
    // The constant is written as a, b, null, c, d, but the string ends at the null, leaving "ab"
    // with length 2.
    EXPECT_EQ(*GlobalOf<Base::CString>(*pProgram, "cut"), "ab");
    EXPECT_EQ(*GlobalOf<uint32_t>(*pProgram, "cutLength"), 2u);
}

TEST_F(CScriptTest, ValueRecordsTravelByValue)
{
    AS::asIScriptEngine* pEngine = m_pCompiler->GetEngine();
    // This registrar is a named variable because a property is added after the type. The two below
    // are temporaries, and what they register outlives them in the engine.
    CScriptTypeRegistrar<Maths::CFloat3> float3(*m_pCompiler, "CFloat3");
    float3.RegisterValueType(false);
    // The script reads z directly from the native object at this byte offset, so the declared type
    // must match the C++ field.
    float3.RegisterProperty("float z", int(offsetof(Maths::CFloat3, z)));
    CScriptTypeRegistrar<Maths::CColor>(*m_pCompiler, "CColor").RegisterValueType(true);
    CScriptTypeRegistrar<Maths::CSize2f>(*m_pCompiler, "CSize2f").RegisterValueType(false);
    // These declarations return the types registered just above, so they must follow them. CFloat2
    // and CString need no registration here, since the test API already provides them.
    Scripting::RegisterFunction(pEngine, "CFloat3 MakeFloat3(float, float, float)", &MakeFloat3);
    Scripting::RegisterFunction(pEngine, "CColor MakeColor(float, float, float, float)", &MakeColor);
    Scripting::RegisterFunction(pEngine, "CSize2f MakeSize(float, float)", &MakeSize);
    Scripting::RegisterFunction(pEngine, "CFloat2 MakeFloat2(float, float)", &MakeFloat2);
    Scripting::RegisterFunction(pEngine, "CString MakeText(const CString&in)", &MakeText);

    // Each value is made natively, returned to the script by value, copied into a global.
    Scripting::CAngelScriptProgram* pProgram = BuildText("CFloat3 float3 = MakeFloat3(1, 2, 3);\n"
                                                         "CColor color = MakeColor(0.25f, 0.5f, 0.75f, 1);\n"
                                                         "CSize2f size = MakeSize(640, 480);\n"
                                                         "CFloat2 float2 = MakeFloat2(-1, 5);\n"
                                                         "CString text = MakeText(\"made\");\n"
                                                         "float z = MakeFloat3(1, 2, 3).z;\n");
    // There is no main and no call: building the program also runs the global initialisers, so the
    // values are ready once it has compiled.
    ASSERT_TRUE(pProgram->IsCompiled()) << m_Log.All();
    const Maths::CFloat3& float3Value = *GlobalOf<Maths::CFloat3>(*pProgram, "float3");
    EXPECT_EQ(float3Value.x, 1.0f);
    EXPECT_EQ(float3Value.y, 2.0f);
    EXPECT_EQ(float3Value.z, 3.0f);
    // Here z is read from the temporary that MakeFloat3 returns, not from a stored global.
    EXPECT_EQ(*GlobalOf<float>(*pProgram, "z"), 3.0f);
    EXPECT_EQ(*GlobalOf<Maths::CColor>(*pProgram, "color"), Maths::CColor(0.25f, 0.5f, 0.75f, 1.0f));
    const Maths::CSize2f& size = *GlobalOf<Maths::CSize2f>(*pProgram, "size");
    EXPECT_EQ(size.width, 640.0f);
    EXPECT_EQ(size.height, 480.0f);
    EXPECT_EQ(*GlobalOf<Maths::CFloat2>(*pProgram, "float2"), Maths::CFloat2(-1.0f, 5.0f));
    EXPECT_EQ(*GlobalOf<Base::CString>(*pProgram, "text"), "made!");
}

TEST_F(CScriptTest, CastsBetweenHandleTypes)
{
    // Show records "null" when the flag is set and the given text otherwise, so a null handle
    // leaves a visible record instead of being used.
    const std::string strSource = "void Show(const CString&in _strName, bool _bNull) { Record(_bNull ? \"null\" : "
                                  "_strName); }\n";
    Scripting::CAngelScriptProgram* pProgram = BuildText(strSource +
                             "void main()\n"
                             "{\n"
                             "    CWindow@ window = GetButton();\n"
                             "    Record(window.GetName());\n"
                             "    CButton@ button = cast<CButton>(window);\n"
                             "    Show(button is null ? \"\" : button.GetName(), button is null);\n"
                             "    CButton@ none = cast<CButton>(GetWindow());\n"
                             "    Show(\"not null\", none is null);\n"
                             "    CButton@ fromNull = cast<CButton>(NullWindow());\n"
                             "    Show(\"not null\", fromNull is null);\n"
                             "    const CWindow@ constWindow = GetButton();\n"
                             "    const CButton@ constButton = cast<CButton>(constWindow);\n"
                             "    Show(constButton is null ? \"\" : constButton.GetName(), constButton is null);\n"
                             "    CButton@ slotButton = GetSlot();\n"
                             "    Record(slotButton.GetName());\n"
                             "    CWindow@ slotWindow = GetSlot();\n"
                             "    Record(slotWindow.GetName());\n"
                             "    CSlot@ slot = cast<CSlot>(slotButton);\n"
                             "    slot.SetText(\"text\");\n"
                             "    Record(slot.GetName() + \" \" + slot.GetText());\n"
                             "    CSlot@ slotAgain = cast<CSlot>(slotWindow);\n"
                             "    Show(\"same\", !(slotAgain is slot));\n"
                             "    CSlot@ notSlot = cast<CSlot>(GetButton());\n"
                             "    Show(\"not null\", notSlot is null);\n"
                             "}\n",
                         "casts");
    ASSERT_TRUE(pProgram->IsCompiled()) << m_Log.All();
    EXPECT_TRUE(pProgram->Call(nullptr, 0, 0)) << m_Log.All();
    // A cast to a type the object does not have gives null, as does a cast of null. GetWindow,
    // NullWindow and GetButton cast to CSlot account for the three "null" entries. "same" means
    // that slotAgain and slot refer to one object, although they were reached through a button
    // handle and a window handle.
    EXPECT_EQ(Records(), (std::vector<std::string>{"button", "button", "null", "null", "button", "slot", "slot",
                                                   "slot text", "same", "null"}));
    // The script's SetText changed the host's own slot, so the handles refer to that object and
    // not to a copy.
    EXPECT_EQ(m_World.m_Slot.GetText(), "text");

    // No implicit conversion down the hierarchy, nor between unrelated types.
    for (const char* pLine : {"CButton@ button = GetWindow();", "CSlot@ slot = GetButton();",
                              "CButton@ button = GetOwner();"})
    {
        Scripting::CAngelScriptProgram* pWrong =
            BuildText(std::string("void main() { ") + pLine + " }\n", "wrong");
        EXPECT_FALSE(pWrong->IsCompiled()) << pLine;
        // Each attempt is released before the next one is built under the same name.
        Release(pWrong);
    }
}

// The order of the parts matters because they share one compiler: the repeated name leaves it
// usable, while the unknown type at the end spoils every build after it.
TEST_F(CScriptTest, RefusedRegistrations)
{
    // A type name registered again keeps its first registration, silently.
    CScriptTypeRegistrar<CTestWindow>(*m_pCompiler, "CFloat2").RegisterReferenceType();
    Scripting::CAngelScriptProgram* pProgram = BuildText("CFloat2 value;\nvoid main() { value.x = 3; }\n");
    ASSERT_TRUE(pProgram->IsCompiled()) << m_Log.All();
    EXPECT_TRUE(pProgram->Call(nullptr, 0, 0));
    // Access to x still works, so CFloat2 is still the value type and has not become the window
    // type.
    EXPECT_EQ(GlobalOf<Maths::CFloat2>(*pProgram, "value")->x, 3.0f);
    EXPECT_FALSE(m_Log.Has("Invalid configuration")) << m_Log.All();

    // A method of a base that is not at the start of the object needs the adjusting form.
    CScriptTypeRegistrar<CTestSlot> slot(*m_pCompiler, "CSlot");
    // GetName belongs to the CTestWindow part, which does not start where CTestSlot starts. Called
    // without adjustment, it would receive the wrong object address, so the check must fail and
    // name the method to use instead.
    EXPECT_CHECK_FAILS(slot.RegisterMethod("CString GetName() const", &CTestWindow::GetName), "RegisterBaseMethod");

    // A declaration naming an unknown type fails every later build.
    EXPECT_FALSE(Scripting::RegisterFunction(*m_pCompiler, "void Broken(CUnknown@)", &Nothing));
    EXPECT_TRUE(m_Log.Has("Failed in call to function 'RegisterGlobalFunction'")) << m_Log.All();
    // This source is valid by itself, so the failed build can only come from the refused
    // registration.
    Scripting::CAngelScriptProgram* pBroken = BuildText("void main() {}\n", "broken");
    EXPECT_FALSE(pBroken->IsCompiled());
    // Row and column are 0 because the error belongs to the engine's configuration, not to a place
    // in the script.
    EXPECT_TRUE(m_Log.Has("[Error]  (0, 0): ERROR: Invalid configuration")) << m_Log.All();
}

TEST_F(CScriptTest, CompilersOneAfterTheOtherRegisterTheSameApi)
{
    for (int i = 0; i < 2; ++i)
    {
        // The old compiler is shut down first, because the assignment below creates the new one
        // before it destroys the old.
        m_pCompiler->Shutdown();
        m_pCompiler = std::make_unique<Scripting::CAngelScriptCompiler>();
        ASSERT_TRUE(m_pCompiler->Init());
        RegisterTestApi(*m_pCompiler);
        // Emptied so that the list keeps no entry from the compiler that was just replaced.
        m_Programs.clear();
        Scripting::CAngelScriptProgram* pProgram =
            BuildText("void main() { CFloat2 a; a.x = 1; Record(\"run\"); }\n", "again");
        ASSERT_TRUE(pProgram->IsCompiled()) << m_Log.All();
        EXPECT_TRUE(pProgram->Call(nullptr, 0, 0));
        // The program goes back to the compiler that built it, and the list is then cleared so
        // that no entry for it remains.
        m_pCompiler->ReleaseProgram(pProgram);
        m_Programs.clear();
    }
    // Records and log span both passes, so one "run" is expected from each compiler, and an error
    // in either pass would show below.
    EXPECT_EQ(Records(), (std::vector<std::string>{"run", "run"}));
    EXPECT_FALSE(m_Log.Has("ERROR")) << m_Log.All();
}
