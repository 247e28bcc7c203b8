#include "engine/animation/AnimationPlayer.h"

#include "engine/animation/AnimationMessageHandler.h"
#include "foundation/Assert.h"
#include "foundation/Conversions.h"

namespace Engine
{
CAnimationPlayer::~CAnimationPlayer()
{
    for (CAnimationMessageHandler* pHandler : m_Handlers)
        delete pHandler;
    m_Handlers.clear();
}

void CAnimationPlayer::AddMessageHandler(CAnimationMessageHandler* _pHandler)
{
    if (_pHandler)
        m_Handlers.push_back(_pHandler);
}

CAnimationMessageHandler* CAnimationPlayer::GetMessageHandler(uint32_t _uIndex) const
{
    ZK_CHECK(_uIndex < m_Handlers.size(), "Message handler index out of range");
    return m_Handlers[_uIndex];
}

int32_t CAnimationPlayer::GetMessageTypeID(const Base::CString& _strName) const
{
    for (const CAnimationMessageHandler* pHandler : m_Handlers)
        if (pHandler->GetName() == _strName)
            return pHandler->GetMessageTypeId();
    Base::FailCheck("0", "'" + _strName + "' is an unknown messageType");
}

const Base::CString& CAnimationPlayer::GetMessageName(int32_t _iTypeId) const
{
    for (const CAnimationMessageHandler* pHandler : m_Handlers)
        if (pHandler->GetMessageTypeId() == _iTypeId)
            return pHandler->GetName();
    Base::FailCheck("0",
                    "Type " + Base::ConvertToString(uint32_t(_iTypeId)) + " is an unknown message Type ID");
}
} // namespace Engine
