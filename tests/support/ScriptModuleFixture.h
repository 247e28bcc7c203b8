#pragma once

// What the tests of the game's script API share: a script compiler on the
// real script library with the API passes registered (the lines logged at
// Error meanwhile counted), one module built from a script (its compile
// messages reported as test failures), script functions run on a fresh
// context, and the module's globals.
//
// CScriptModuleTest<TFixture> is a GoogleTest fixture on TFixture that starts
// the compiler after TFixture's SetUp (with RegisterPasses: the engine's and
// the game's passes unless a test overrides it) and stops it before
// TFixture's TearDown.

#include "tests/support/ActorBuilders.h"

#include "towerdefense/level/TDScriptAPI.h"

#include "game/EngineScriptAPI.h"

#include "scripting/AngelScriptCompiler.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace TestSupport
{
class CScriptModuleFixture
{
protected:
    // A new compiler, started, with _Register's passes; false (with a
    // failure) when it does not start.
    bool StartCompiler(const std::function<void(Scripting::CAngelScriptCompiler&)>& _Register)
    {
        m_pCompiler = std::make_unique<Scripting::CAngelScriptCompiler>();
        const bool bStarted = m_pCompiler->Init();
        EXPECT_TRUE(bStarted);
        if (!bStarted)
            return false;
        CLogLines lines;
        _Register(*m_pCompiler);
        m_iRegistrationErrors = lines.Count("", "Error");
        for (const std::string& strLine : lines.m_Lines)
            if (m_strFirstError.empty() && strLine.find("Error") != std::string::npos)
                m_strFirstError = strLine;
        return true;
    }

    // Discards the module and shuts the compiler down.
    void StopCompiler()
    {
        if (m_pModule)
            m_pModule->Discard();
        m_pModule = nullptr;
        if (m_pCompiler)
            m_pCompiler->Shutdown();
        m_pCompiler.reset();
    }

    AS::asIScriptEngine* ScriptEngine() const { return m_pCompiler->GetEngine(); }

    // Builds the script as the module of the name; false, with every line
    // logged meanwhile as a failure, when it does not build.
    bool BuildModule(const char* _pName, const std::string& _strScript)
    {
        m_pModule = ScriptEngine()->GetModule(_pName, AS::asGM_ALWAYS_CREATE);
        m_pModule->AddScriptSection(_pName, _strScript.c_str(), _strScript.size());
        CLogLines lines;
        const bool bBuilt = m_pModule->Build() >= 0;
        if (!bBuilt)
            for (const std::string& strLine : lines.m_Lines)
                ADD_FAILURE() << strLine;
        return bBuilt;
    }

    // Runs the module's function on a new context: _Prepare sets its
    // arguments, _Read gets the context and Execute's result. False (with a
    // failure) when the module has no such function.
    template <class TPrepare, class TRead>
    bool RunFunction(const char* _pFunction, TPrepare&& _Prepare, TRead&& _Read)
    {
        AS::asIScriptFunction* pFunction = m_pModule->GetFunctionByName(_pFunction);
        EXPECT_NE(pFunction, nullptr) << _pFunction;
        if (!pFunction)
            return false;
        AS::asIScriptContext* pContext = ScriptEngine()->CreateContext();
        EXPECT_EQ(pContext->Prepare(pFunction), AS::asSUCCESS);
        _Prepare(*pContext);
        const int iResult = pContext->Execute();
        _Read(*pContext, iResult);
        pContext->Release();
        return true;
    }

    // True when the run finished; else a failure naming the function and the
    // script exception.
    static bool ExpectFinished(AS::asIScriptContext& _Context, int _iResult, const char* _pFunction)
    {
        EXPECT_EQ(_iResult, AS::asEXECUTION_FINISHED)
            << _pFunction << ": " << (_Context.GetExceptionString() ? _Context.GetExceptionString() : "");
        return _iResult == AS::asEXECUTION_FINISHED;
    }

    template <class T> T& ScriptGlobal(const char* _pName)
    {
        const int iIndex = m_pModule->GetGlobalVarIndexByName(_pName);
        EXPECT_GE(iIndex, 0) << _pName;
        return *static_cast<T*>(m_pModule->GetAddressOfGlobalVar(AS::asUINT(iIndex)));
    }

    std::unique_ptr<Scripting::CAngelScriptCompiler> m_pCompiler;
    AS::asIScriptModule* m_pModule = nullptr;
    int m_iRegistrationErrors = 0;
    std::string m_strFirstError;
};

template <class TFixture> class CScriptModuleTest : public TFixture, protected CScriptModuleFixture
{
protected:
    void SetUp() override
    {
        TFixture::SetUp();
        if (this->HasFatalFailure())
            return;
        ASSERT_TRUE(StartCompiler([this](Scripting::CAngelScriptCompiler& _Compiler) { RegisterPasses(_Compiler); }));
    }

    void TearDown() override
    {
        StopCompiler();
        TFixture::TearDown();
    }

    virtual void RegisterPasses(Scripting::CAngelScriptCompiler& _Compiler)
    {
        Game::RegisterEngineScriptAPI(_Compiler);
        TD::RegisterTDScriptAPI(_Compiler);
    }
};
} // namespace TestSupport
