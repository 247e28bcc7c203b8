#pragma once

// The resource formats under arbitrary data, for the targets of the text
// formats: a loader reads the data into a fresh resource on a resource manager
// of the input's own (its registries started, loading deferred, so that files
// named by the data are only requested and never read), and when its
// extension has a saver, the resource is written back and what was written is
// read again. A refusal (a failed check, Base::CException) is a clean result;
// a resource left behind when the manager stops is a finding.
//
// A target of several formats reads each input in one of them, which the
// input names with the first word of its first line: the name of the root
// node, which no reader reads ("tvkskin \r\n{ ... }" is a skin file). Any
// other word picks a format by its hash, so that every input is read.

#include "engine/app/EngineResourceRows.h"
#include "engine/resources/ResourceManager.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace LoaderFuzz
{
// A started resource manager for one input; the rows of the formats are
// registered by the caller. Its end stops it: the requests the input made are
// dropped and a resource still alive aborts the run.
class CManager
{
public:
    CManager();
    ~CManager();
    CManager(const CManager&) = delete;
    CManager& operator=(const CManager&) = delete;

    Engine::CResourceManager& Get() { return m_Manager; }

private:
    Engine::CResourceManager m_Manager{Engine::GetEngineResourceRows()};
};

// A name no file reference can reach (angle brackets make no file name), so
// that a file never names the resource it is read into.
std::string NameFor(const std::string& _strExtension);

// Loads the data with the extension's loader into the resource of the name
// and saves it with the extension's saver: the text written, or nothing when
// the loader refused the data or the extension has no saver.
std::optional<std::string> LoadAndSave(Engine::CResourceManager& _Manager, const std::string& _strExtension,
                                       const std::string& _strName, const uint8_t* _pData, size_t _uSize);

// The extension the input names (see above).
const std::string& ChooseFormat(std::span<const std::string> _Extensions, const uint8_t* _pData,
                                size_t _uSize);
// The text with its root node named after the extension, as seeds are: a
// leading "ROOT" (as savers write it) is replaced.
std::string NameFormat(const std::string& _strText, const std::string& _strExtension);

// The loader of the format the input names reads it (and what its saver
// wrote of it).
void ReadInChosenFormat(Engine::CResourceManager& _Manager, std::span<const std::string> _Extensions,
                        const uint8_t* _pData, size_t _uSize);
} // namespace LoaderFuzz
