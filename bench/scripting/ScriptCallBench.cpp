// The two script calls the game makes every frame: a method of a script object
// with the frame time (scripted actor states), and a native event raise that
// reaches one script handler. The peer is the same method called straight
// through the script library on one context kept for every call (prepare, set
// the object and the argument, execute), on an engine of its own that keeps
// the library's automatic garbage collection (a step in every call). The paired case runs blocks of all
// three in turn, so that the machine's load weighs on each alike, timed by the
// thread's CPU time, and reports each one's time a call and the ratios to the
// peer (the goal: at most 1.0):
//
//   taskset -c 2 build/release/bench/scripting_bench --benchmark_filter=Paired
//       --benchmark_repetitions=10 --benchmark_report_aggregates_only=true

#include "bench/BenchTime.h"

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

constexpr float FrameTime = 1.0f / 60.0f;

// A compiler with the handler type and the program above, built and run.
class CBench
{
public:
    // _bAutoCollect: the library's own collection step in every call, as
    // the library does by default.
    explicit CBench(bool _bAutoCollect = false)
    {
        m_Compiler.Init();
        if (_bAutoCollect)
            m_Compiler.GetEngine()->SetEngineProperty(AS::asEP_AUTO_GARBAGE_COLLECT, 1);
        m_Compiler.GetEngine()->RegisterInterface("IEventHandler");
        Scripting::RegisterEventHandler<TickSignature>(m_Compiler, "void TickEvent(float)", "CTickEventHandler");
        m_pProgram.reset(static_cast<Scripting::CAngelScriptProgram*>(m_Compiler.CreateProgram("bench", "")));
        m_pProgram->GetModule()->AddScriptSection("bench.zkass", s_pScript, std::strlen(s_pScript));
        m_pProgram->Compile();
        m_pProgram->Call(nullptr, 0, 0);
    }
    ~CBench()
    {
        if (m_pState)
            m_pProgram->ReleaseObject(m_pState);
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
    // A CState object whose Update the program's Call runs.
    Scripting::CAngelScriptObject& State()
    {
        if (!m_pState)
        {
            m_pState = m_pProgram->CreateObject("CState");
            m_pProgram->SetMethod(m_pState, "Update");
        }
        return *m_pState;
    }

private:
    Scripting::CAngelScriptCompiler m_Compiler;
    std::unique_ptr<Scripting::CAngelScriptProgram> m_pProgram;
    Scripting::CAngelScriptObject* m_pState = nullptr;
    Base::CEvent<TickSignature> m_Event;
};

// The frame time as the program's argument list.
class CFrameArgument
{
public:
    CFrameArgument()
    {
        Engine::CScriptArgument argument;
        argument.m_uKind = Engine::ScriptArgument::Float | Engine::ScriptArgument::Arithmetic;
        argument.m_uSize = sizeof(float);
        argument.m_pValue = &m_fDt;
        m_Arguments.push_back(argument);
    }
    CFrameArgument(const CFrameArgument&) = delete;
    CFrameArgument& operator=(const CFrameArgument&) = delete;

    const std::vector<Engine::CScriptArgument>* Get() const { return &m_Arguments; }

private:
    float m_fDt = FrameTime;
    std::vector<Engine::CScriptArgument> m_Arguments;
};

// The peer: CState::Update through one context of the script library.
class CPlainCall
{
public:
    explicit CPlainCall(CBench& _Bench)
        : m_pObject(_Bench.State().GetScriptObject()),
          m_pMethod(m_pObject->GetObjectType()->GetMethodByName("Update")),
          m_pContext(_Bench.Program().GetEngine()->CreateContext())
    {
    }
    ~CPlainCall() { m_pContext->Release(); }
    CPlainCall(const CPlainCall&) = delete;
    CPlainCall& operator=(const CPlainCall&) = delete;

    int operator()()
    {
        m_pContext->Prepare(m_pMethod);
        m_pContext->SetObject(m_pObject);
        m_pContext->SetArgFloat(0, FrameTime);
        return m_pContext->Execute();
    }

private:
    AS::asIScriptObject* m_pObject;
    AS::asIScriptFunction* m_pMethod;
    AS::asIScriptContext* m_pContext;
};

void BM_CallScriptMethodWithFloat(benchmark::State& _State)
{
    CBench bench;
    bench.State();
    const CFrameArgument argument;
    for (auto _ : _State)
        benchmark::DoNotOptimize(bench.Program().Call(argument.Get(), 0, 0));
}
BENCHMARK(BM_CallScriptMethodWithFloat)->Unit(benchmark::kMicrosecond);

void BM_RaiseToOneScriptHandler(benchmark::State& _State)
{
    CBench bench;
    bench.Subscribe();
    for (auto _ : _State)
        bench.Event().Raise(FrameTime);
}
BENCHMARK(BM_RaiseToOneScriptHandler)->Unit(benchmark::kMicrosecond);

void BM_PlainCallOnOneContext(benchmark::State& _State)
{
    CBench bench(true);
    CPlainCall call(bench);
    for (auto _ : _State)
        benchmark::DoNotOptimize(call());
}
BENCHMARK(BM_PlainCallOnOneContext)->Unit(benchmark::kMicrosecond);

// One iteration: a block of each of the three, in an order that rotates, each
// timed by the thread's CPU time.
void BM_PairedCallRaiseAndPlainCall(benchmark::State& _State)
{
    constexpr int Block = 512;
    CBench bench;
    bench.Subscribe();
    // The program's Call runs the state's Update (without it, the call has
    // nothing to run and only logs that).
    bench.State();
    const CFrameArgument argument;
    CBench peer(true);
    CPlainCall plain(peer);
    Scripting::CAngelScriptProgram& program = bench.Program();
    Base::CEvent<TickSignature>& event = bench.Event();
    double dSeconds[3] = {};
    const auto run = [&](int _iWhich)
    {
        const double dStart = Bench::ThreadSeconds();
        for (int i = 0; i < Block; ++i)
        {
            if (_iWhich == 0)
                benchmark::DoNotOptimize(program.Call(argument.Get(), 0, 0));
            else if (_iWhich == 1)
                event.Raise(FrameTime);
            else
                benchmark::DoNotOptimize(plain());
        }
        dSeconds[_iWhich] += Bench::ThreadSeconds() - dStart;
    };
    int iFirst = 0;
    for (auto _ : _State)
    {
        for (int i = 0; i < 3; ++i)
            run((iFirst + i) % 3);
        iFirst = (iFirst + 1) % 3;
    }
    const double dCalls = double(_State.iterations()) * Block;
    const auto ns = [&](int _iWhich) { return dSeconds[_iWhich] * 1e9 / dCalls; };
    _State.counters["call_ns"] = ns(0);
    _State.counters["raise_ns"] = ns(1);
    _State.counters["plain_ns"] = ns(2);
    _State.counters["call_ratio"] = ns(0) / ns(2);
    _State.counters["raise_ratio"] = ns(1) / ns(2);
}
BENCHMARK(BM_PairedCallRaiseAndPlainCall)->Unit(benchmark::kMicrosecond);
} // namespace
