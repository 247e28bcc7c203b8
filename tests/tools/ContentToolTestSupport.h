/*
 * Runs each test of the fixture inside its own folder, and reads and writes files there as
 * unchanged bytes. SetUp makes the folder, enters it and then starts the application; TearDown
 * goes the other way, so the application stops while its folder is still the current one. The
 * pointer to the application is also the mark of whether it runs, which lets a test stop and start
 * it again on the same files.
 */
#pragma once

// A content application (tools/core/ContentApplication.h) started in a fresh
// temporary folder, the working folder while the test runs.

#include "tools/core/ContentApplication.h"
#include "tools/core/PictureCache.h"

#include "tests/support/CheckFailure.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace ToolTest
{
inline std::string ReadFile(const std::filesystem::path& _Path)
{
    std::ifstream file(_Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::filesystem::path& _Path, const std::string& _strBytes)
{
    // The stream below creates the file but not the folders above it.
    std::filesystem::create_directories(_Path.parent_path());
    std::ofstream(_Path, std::ios::binary) << _strBytes;
}

// Moves the working folder for its life.
class CWorkingFolder
{
public:
    explicit CWorkingFolder(const std::filesystem::path& _Folder)
        : m_Previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(_Folder);
    }
    ~CWorkingFolder() { std::filesystem::current_path(m_Previous); }

private:
    std::filesystem::path m_Previous;
};

class CContentToolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Dir = TestSupport::MakeTempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        m_pFolder = std::make_unique<CWorkingFolder>(m_Dir);
        StartApplication();
    }
    void TearDown() override
    {
        StopApplication();
        m_pFolder.reset();
        Tools::ForgetPictures();
    }
    void StartApplication()
    {
        m_pApplication = Tools::CContentApplication::Start(Engine::ResourceCheck::None);
        // A failure here ends this helper alone; gtest then skips the test's body but still runs
        // TearDown.
        ASSERT_NE(m_pApplication, nullptr);
    }
    void StopApplication()
    {
        // Stops nothing when the start failed or the test has already stopped it.
        if (m_pApplication)
            Tools::CContentApplication::Stop();
        m_pApplication = nullptr;
    }
    Engine::CResourceManager& Manager() { return *m_pApplication->GetResourceManager(); }

    std::filesystem::path m_Dir;
    std::unique_ptr<CWorkingFolder> m_pFolder;
    Tools::CContentApplication* m_pApplication = nullptr;
};
} // namespace ToolTest
