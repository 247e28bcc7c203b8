#pragma once

// The content lint: checks over a built Data folder that list every broken
// reference before the run fails (content_lint <folder holding Data>).
//
// Each check is a function of its own file under tools/lint/, registered with
// QM_LINT_CHECK(Name, Order); the run calls them by ascending order, then
// name, inside a content application started at check level 2 (every file
// compared with the master file) in that folder, with deferred loading off.
// A check adds one line per problem to the report, naming the file:
//
//     QM_LINT_CHECK(SoundMix, 30)
//     {
//         for (const std::string& strFile : _Context.m_Files)
//             if (...)
//                 _Context.Add(strFile, "has no entry in the sound mix");
//     }
//
// A failed engine check inside a check (a broken file that fails a loader's
// check) does not end the run: Load reports it against the file, and one
// that escapes a check is reported against the check.
//
// What changed is checked again, not the rest. While a record of checks is
// active (content_build's lint, StepLint.cpp; PartRecord.h), each check runs
// as a part of it, and the Loads check each file's load as a part of its own:
// one that found nothing is skipped in the next run when nothing it read
// changed. What it read is every file it opened, every folder of Data (a file
// added or removed), every file it read or loaded through the context, even
// when an earlier check loaded it, and every file a loaded file names
// ("Data/...", followed from file to file but for scripts, which load what
// they name only when they run), as a resource already loaded opens none of
// them. A part that found something is not recorded: it runs until it finds
// nothing.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Engine
{
class CResourceHandle;
class CResourceManager;
class CTvkDocument;
} // namespace Engine

namespace Tools::Lint
{
struct SFinding
{
    std::string m_strFile;
    // On one line.
    std::string m_strProblem;
    // The word or words at fault as the file's source writes them (a path,
    // "TemplateID 7"), which content_build looks for to name the source's
    // line; empty when the finding has none.
    std::string m_strKey;
    // The file's own 1-based line at fault when the check knows it (a
    // script's compiler message); 0 when not.
    int m_iLine = 0;
};

class CReport
{
public:
    // "<file>: <problem>" ("<file>:<line>: <problem>" with a line).
    void Add(const std::string& _strFile, const std::string& _strProblem, const std::string& _strKey = {},
             int _iLine = 0);
    const std::vector<std::string>& GetLines() const { return m_Lines; }
    const std::vector<SFinding>& GetFindings() const { return m_Findings; }
    bool IsEmpty() const { return m_Lines.empty(); }

private:
    std::vector<std::string> m_Lines;
    std::vector<SFinding> m_Findings;
};

// What a run has loaded (SContext::Load), kept until the checks end.
struct SLoadedFiles;

struct SContext
{
    // Every file under Data ("Data/...", "/", letter case as on disk), the
    // master file included, in byte order.
    std::vector<std::string> m_Files;
    Engine::CResourceManager* m_pManager = nullptr;
    CReport* m_pReport = nullptr;
    SLoadedFiles* m_pLoaded = nullptr;

    void Add(const std::string& _strFile, const std::string& _strProblem, const std::string& _strKey = {},
             int _iLine = 0) const
    {
        m_pReport->Add(_strFile, _strProblem, _strKey, _iLine);
    }
    // True when the file exists under Data with exactly that name.
    bool HasFile(const std::string& _strFile) const;
    // Loads the file through its loader; a failed check and every Error or
    // Warning logged meanwhile are reported against the file. False when
    // anything was reported, or when the file's resource did not load (a
    // failure already reported against the file whose load first loaded it).
    // What a run loads stays loaded until it ends (SLoadedFiles): a file that
    // several checks or several files load is read, decoded and reported
    // once (each atlas is decoded once per lint), and a second Load of it
    // answers the same resource and the first one's verdict.
    bool Load(const std::string& _strFile, Engine::CResourceHandle* _pHandle = nullptr) const;
    // Parses a built text tree (after its resource header, when its loader
    // record has one). False, reported, when it cannot be read.
    bool ReadTextTree(const std::string& _strFile, Engine::CTvkDocument& _Document) const;
    // Runs the work as a part of the lint's record when there is one (see
    // Run): "lint/<_strName>", skipped when it found nothing last time and
    // nothing it read has changed since.
    void Part(const std::string& _strName, const std::function<void()>& _Work) const;
};

using CheckFunction = void (*)(const SContext& _Context);
struct SCheckRegistrar
{
    SCheckRegistrar(int _iOrder, const char* _pName, CheckFunction _pFunction);
};

// Runs every registered check over <_Root>/Data (the working folder is _Root
// meanwhile and restored after). False when the report has a line. With
// _Checks, only the checks of those names run (a name no check has is
// reported), for a test that looks for what one or two checks find.
bool Run(const std::filesystem::path& _Root, CReport& _Report, const std::vector<std::string>& _Checks = {});
} // namespace Tools::Lint

#define QM_LINT_CHECK(Name, Order)                                                                           \
    static void QmLintCheck_##Name(const Tools::Lint::SContext& _Context);                                   \
    static const Tools::Lint::SCheckRegistrar s_QmLintCheckRegistrar_##Name(Order, #Name,                    \
                                                                            &QmLintCheck_##Name);            \
    static void QmLintCheck_##Name(const Tools::Lint::SContext& _Context)
