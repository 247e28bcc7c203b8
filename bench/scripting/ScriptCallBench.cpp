// The two script calls the game makes every frame: a method of a script object
// with the frame time (scripted actor states), and a native event raise that
// reaches one script handler.

#include "scripting/AngelScriptCompiler.h"
#include "scripting/AngelScriptProgram.h"
#include "scripting/AngelScriptSubscriber.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

namespace
{
using TickSignature = void(float);

const char* const s_pScript = "class CState\n"
                              "{\n"
                              "    float m_fTime = 0;\n"
                              "    void Update(float _fDt) { m_fTime += _fDt; }\n"
                              "}\n"
                              "float g_fTotal = 0;\n"
                              "void OnTick(float _fDt) { g_fTotal += _fDt; }\n"
                              "CTickEventHandler@ g_Handler;\n"
                              "void main() { @g_Handler = CTickEventHandler(); g_Handler.SetCallback(null, @OnTick); }\n";

// A compiler with the handler type and the program above, built and run.
class CBench
{
public:
    CBench()
    {
        m_Compiler.Init();
        m_Compiler.GetEngine()->RegisterInterface("IEventHandler");
        Scripting::RegisterEventHandler<TickSignature>(m_Compiler, "void TickEvent(float)", "CTickEventHandler");
        m_pProgram.reset(static_cast<Scripting::CAngelScriptProgram*>(m_Compiler.CreateProgram("bench", "")));
        m_pProgram->GetModule()->AddScriptSection("bench.zkass", s_pScript, std::strlen(s_pScript));
        m_pProgram->Compile();
        m_pProgram->Call(nullptr, 0, 0);
    }
    ~CBench()
    {
        m_Event.UnsubscribeAll();
        m_pProgram->Shutdown();
        m_pProgram.reset();
        m_Compiler.Shutdown();
    }

    Scripting::CAngelScriptProgram& Program() { return *m_pProgram; }
    Base::CEvent<TickSignature>& Event() { return m_Event; }
    // The script's handler, subscribed to the event.
    void Subscribe()
    {
        AS::asIScriptModule* pModule = m_pProgram->GetModule();
        void* pHandler = *static_cast<void**>(pModule->GetAddressOfGlobalVar(
            AS::asUINT(pModule->GetGlobalVarIndexByName("g_Handler"))));
        m_Event.Subscribe(static_cast<Scripting::CAngelScriptSubscriber<TickSignature>*>(pHandler));
    }

private:
    Scripting::CAngelScriptCompiler m_Compiler;
    std::unique_ptr<Scripting::CAngelScriptProgram> m_pProgram;
    Base::CEvent<TickSignature> m_Event;
};

void BM_CallScriptMethodWithFloat(benchmark::State& _State)
{
    CBench bench;
    Scripting::CAngelScriptObject* pState = bench.Program().CreateObject("CState");
    bench.Program().SetMethod(pState, "Update");
    float fDt = 1.0f / 60.0f;
    Engine::CScriptArgument argument;
    argument.m_uKind = Engine::ScriptArgument::Float | Engine::ScriptArgument::Arithmetic;
    argument.m_uSize = sizeof(float);
    argument.m_pValue = &fDt;
    const std::vector<Engine::CScriptArgument> arguments{argument};
    for (auto _ : _State)
        benchmark::DoNotOptimize(bench.Program().Call(&arguments, 0, 0));
    bench.Program().ReleaseObject(pState);
}
BENCHMARK(BM_CallScriptMethodWithFloat)->Unit(benchmark::kMicrosecond);

void BM_RaiseToOneScriptHandler(benchmark::State& _State)
{
    CBench bench;
    bench.Subscribe();
    for (auto _ : _State)
        bench.Event().Raise(1.0f / 60.0f);
}
BENCHMARK(BM_RaiseToOneScriptHandler)->Unit(benchmark::kMicrosecond);
} // namespace
