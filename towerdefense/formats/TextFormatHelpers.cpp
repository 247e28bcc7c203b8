/*
 * Turns the text of document nodes into checked numbers and resource handles, and turns resources
 * and handles back into text for messages and saved files. The two number readers parse first and
 * check once at the end, so malformed text and an out-of-range number fail with the same message.
 * The reference functions carry the absence of a resource both ways: no text gives an invalid
 * handle, and an invalid handle gives no text.
 */
#include "towerdefense/formats/TextFormatHelpers.h"

#include "engine/resources/ResourceManager.h"
#include "engine/resources/TvkNode.h"

#include "foundation/Assert.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace TD
{
Base::CString DescribeResource(const Engine::IResource& _Resource)
{
    return _Resource.GetFileName().IsValid() ? _Resource.GetFileName().GetFullFileName()
                                             : _Resource.GetName();
}

const Engine::CTvkNode& RequireKey(const Engine::CTvkNode* _pNode, const Base::CString& _strKey,
                                   const Base::CString& _strFile)
{
    ZK_CHECK_AS(_pNode != nullptr, "pNode != NULL", _strFile + ": the key \"" + _strKey + "\" is missing");
    return *_pNode;
}

int32_t ReadCount(const Engine::CTvkNode& _Node, const Base::CString& _strFile)
{
    const std::string strValue = _Node.GetValue().c_str();
    uint64_t uValue = 0;
    // INT32_MAX has ten digits, and ten nines still fit in 64 bits, so the length limit keeps the
    // sum below from wrapping. 2147483648 passes the loop and is refused by the range check;
    // 00000000005, eleven digits, is refused here.
    bool bRead = !strValue.empty() && strValue.size() <= 10;
    for (size_t i = 0; bRead && i < strValue.size(); ++i)
    {
        bRead = strValue[i] >= '0' && strValue[i] <= '9';
        uValue = uValue * 10 + uint64_t(strValue[i] - '0');
    }
    ZK_CHECK_AS(bRead && uValue <= uint64_t(INT32_MAX), "Value <= INT32_MAX",
                _strFile + ": the key \"" + _Node.GetName() + "\" holds \"" + _Node.GetValue() +
                    "\", not a whole number from 0 to 2147483647");
    return int32_t(uValue);
}

float ReadSeconds(const Engine::CTvkNode& _Node, const Base::CString& _strFile, const Base::CString& _strWhere)
{
    const std::string strValue = _Node.GetValue().c_str();
    float fValue = 0.0f;
    const auto [pEnd, error] = std::from_chars(strValue.data(), strValue.data() + strValue.size(), fValue);
    // from_chars stops at the first character it cannot use: "1.5s" gives 1.5 with pEnd at the s,
    // and the comparison with the end refuses it.
    const bool bRead = !strValue.empty() && error == std::errc() && pEnd == strValue.data() + strValue.size();
    ZK_CHECK_AS(bRead && std::isfinite(fValue) && fValue >= 0.0f && fValue <= MaxSeconds,
                "0 <= Seconds <= MaxSeconds",
                _strFile + ": " + _strWhere + "the key \"" + _Node.GetName() + "\" holds \"" + _Node.GetValue() +
                    "\", not a number of seconds from 0 to 1000000");
    return fValue;
}

Engine::CResourceHandle LoadReference(const Engine::CTvkNode& _Node)
{
    // Answered before the manager is looked up, so an empty value needs no manager.
    if (_Node.GetValue().empty())
        return Engine::CResourceHandle();
    Engine::CResourceManager* pManager = Engine::CResourceManager::GetInstance();
    ZK_CHECK(pManager != nullptr, "No resource manager to load " + _Node.GetValue());
    return pManager->LoadResource(Base::CFileName(_Node.GetValue()));
}

Base::CString ReferenceName(const Engine::CResourceHandle& _Handle)
{
    return _Handle.IsValid() ? _Handle.Get()->GetName() : Base::CString();
}

Base::CString ReferencePath(const Engine::CResourceHandle& _Handle)
{
    return _Handle.IsValid() ? DescribeResource(*_Handle.Get()) : Base::CString();
}
} // namespace TD
