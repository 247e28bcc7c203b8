#pragma once

// Helpers of the tests of skins, composite controllers, cinematics, effects
// and trails: data built in code (loaded now, or left pending until the test
// announces it), frames drawn into the test application's recording renderer
// and decoded, and the warnings logged meanwhile.

#include "engine/animation/Animation.h"
#include "engine/animation/CompositeControllerData.h"
#include "engine/animation/Joint.h"
#include "engine/animation/Skeleton.h"
#include "engine/animation/SkinData.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "tests/engine/animation/AnimationTestSupport.h"
#include "tests/engine/render/RecordedDraws.h"

#include "foundation/Logger.h"

#include <functional>
#include <string>
#include <vector>

namespace FigureTest
{
// Data already loaded under a name is returned as it is.

// A joint below the root: full name, parent's full name ("" for the root), x, y.
struct SJoint
{
    std::string m_strName;
    std::string m_strParent;
    float m_fX = 0.0f;
    float m_fY = 0.0f;
};

inline Maths::CMatrix4x4 Translation(float _fX, float _fY)
{
    Maths::CMatrix4x4 Matrix = Maths::CMatrix4x4::GetIdentity();
    Matrix[12] = _fX;
    Matrix[13] = _fY;
    return Matrix;
}

inline void AddJoints(Engine::CSkeleton& _Skeleton, const std::vector<SJoint>& _Joints)
{
    for (const SJoint& Joint : _Joints)
    {
        Engine::CJoint* pParent = _Skeleton.GetRoot();
        if (!Joint.m_strParent.empty())
            pParent = pParent->FindDescendant(Base::CHierarchicalName(Joint.m_strParent));
        Engine::CJoint* pJoint = pParent->AddNewChild();
        pJoint->SetName(Base::CHierarchicalName(Joint.m_strName));
        pJoint->SetTransformation(Translation(Joint.m_fX, Joint.m_fY));
    }
}

inline Engine::CAnimationKey Key(float _fTime, const char* _pJoint, float _fX, float _fY = 0.0f)
{
    Engine::CAnimationKey Key;
    Key.m_fTime = _fTime;
    Key.m_JointName = _pJoint;
    Key.m_Transformation = Translation(_fX, _fY);
    return Key;
}

inline Engine::CAnimationMessage Message(float _fTime, int32_t _iType, std::vector<std::string> _Parameters,
                                         const Engine::CResourceHandle& _Resource = Engine::CResourceHandle())
{
    Engine::CAnimationMessage Message;
    Message.m_fTime = _fTime;
    Message.m_iMessageTypeID = _iType;
    for (const std::string& strParameter : _Parameters)
        Message.m_ParamArray.push_back(strParameter);
    Message.m_ResourceUsed = _Resource;
    return Message;
}

// Records the lines logged at the level Warning while it lives.
class CWarnings
{
public:
    CWarnings() { Base::CLogger::GetInstance().SubscribeToLines(&m_Subscriber); }
    ~CWarnings() { Base::CLogger::GetInstance().UnsubscribeFromLines(&m_Subscriber); }
    CWarnings(const CWarnings&) = delete;
    CWarnings& operator=(const CWarnings&) = delete;

    // The number of recorded warnings holding the text.
    int Count(const std::string& _strText) const
    {
        int iCount = 0;
        for (const std::string& strLine : m_Lines)
            iCount += strLine.find(_strText) != std::string::npos ? 1 : 0;
        return iCount;
    }
    std::vector<std::string> m_Lines;

private:
    void OnLine(const Base::CString& _strLine)
    {
        if (_strLine.find("[Warning]") != std::string::npos)
            m_Lines.push_back(_strLine);
    }
    Base::CEventMemberSubscriber<CWarnings, void(const Base::CString&)> m_Subscriber{this, &CWarnings::OnLine};
};

class CFigureTest : public AnimationTest::CAnimationAppTest
{
protected:
    // Composite controller data with the joints; announced loaded unless _bLoaded is false.
    Engine::CTypedResourceHandle<Engine::CCompositeControllerData> ControllerData(const std::string& _strName,
                                                                                 const std::vector<SJoint>& _Joints,
                                                                                 bool _bLoaded = true)
    {
        auto Data = Manager().GetResource<Engine::CCompositeControllerData>(_strName);
        if (Data->IsLoaded())
            return Data;
        AddJoints(*Data->GetSkeleton(), _Joints);
        if (_bLoaded)
            Data->NotifyLoaded();
        return Data;
    }

    // Skin data: the joints, the vertices (their joint set by name; "" leaves
    // none), the indices and the three flags; material "skin.tvkmaterial".
    Engine::CTypedResourceHandle<Engine::CSkinData>
    SkinData(const std::string& _strName, const std::vector<SJoint>& _Joints,
             std::vector<Engine::CSkinVertex> _Vertices, const std::vector<std::string>& _VertexJoints,
             const std::vector<uint32_t>& _Indices, bool _bLoaded = true, bool _bColors = true, bool _bUVs = true)
    {
        auto Data = Manager().GetResource<Engine::CSkinData>(_strName);
        if (Data->IsLoaded())
            return Data;
        AddJoints(*Data->GetSkeleton(), _Joints);
        for (size_t i = 0; i < _Vertices.size() && i < _VertexJoints.size(); ++i)
            if (!_VertexJoints[i].empty())
                _Vertices[i].m_pJoint = Data->GetSkeleton()->GetRoot()->FindDescendant(
                    Base::CHierarchicalName(_VertexJoints[i]));
        Data->SetVertices(_Vertices, _bColors, _bUVs, false);
        Data->SetIndices(_Indices);
        Data->SetMaterial(Manager().GetResource<Engine::CMaterial>("skin.tvkmaterial"));
        if (_bLoaded)
            Data->NotifyLoaded();
        return Data;
    }

    // An animation of the length with the keys and messages; announced loaded unless _bLoaded is false.
    Engine::CTypedResourceHandle<Engine::CAnimation> Animation(const std::string& _strName, float _fLength,
                                                               const std::vector<Engine::CAnimationKey>& _Keys,
                                                               const std::vector<Engine::CAnimationMessage>& _Messages,
                                                               bool _bLoaded = true)
    {
        auto Animation = Manager().GetResource<Engine::CAnimation>(_strName);
        if (Animation->IsLoaded())
            return Animation;
        Animation->SetLength(_fLength);
        for (const Engine::CAnimationKey& Key : _Keys)
            Animation->AddKey(Key);
        for (const Engine::CAnimationMessage& Message : _Messages)
            Animation->AddMessage(Message);
        if (_bLoaded)
            Animation->NotifyLoaded();
        return Animation;
    }

    // One frame of the application's recording renderer around _Draw, decoded;
    // the model, view and projection matrices start as identities, so a
    // draw's matrix is the model matrix it was drawn with.
    std::vector<RenderTest::CRecordedDraw> Frame(const std::function<void(Engine::CRenderer&)>& _Draw)
    {
        Engine::CRecordingRenderer& Renderer = *m_pApplication->GetTestRenderer();
        Renderer.Clear(Renderer.GetViewport());
        Renderer.BeginScene(Renderer.GetViewport());
        Renderer.SetProjectionMatrix(Maths::CMatrix4x4::GetIdentity());
        Renderer.SetViewMatrix(Maths::CMatrix4x4::GetIdentity());
        Renderer.SetModelMatrix(Maths::CMatrix4x4::GetIdentity());
        Renderer.ClearCalls();
        _Draw(Renderer);
        Renderer.EndScene();
        return RenderTest::DecodeRecordedDraws(Renderer);
    }

    // The animation player's update (the tracks run).
    void Animate(float _fDt, int _iSteps = 1)
    {
        for (int i = 0; i < _iSteps; ++i)
            Player()->Update(_fDt);
    }
};

inline Engine::CSkinVertex Vertex(float _fX, float _fY, uint32_t _uColor = 0xFFFFFFFFu, float _fU = 0.0f,
                                  float _fV = 0.0f)
{
    Engine::CSkinVertex Vertex;
    Vertex.m_vPosition = Maths::CFloat3(_fX, _fY, 0.0f);
    Vertex.m_uColor = _uColor;
    Vertex.m_vUV = Maths::CFloat2(_fU, _fV);
    return Vertex;
}
} // namespace FigureTest
