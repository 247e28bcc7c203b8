#include "engine/render/GLRenderer.h"
#include "engine/render/GLShaderManager.h"
#include "engine/render/GLShaderWrap.h"

#include "engine/render/DisplayMode.h"
#include "engine/render/GeometryBufferManager.h"
#include "engine/render/Material.h"
#include "engine/render/PngWriter.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/TextureData.h"
#include "foundation/Exception.h"
#include "foundation/Logger.h"

#include <cstdlib>
#include <cstring>
#include <epoxy/gl.h>

namespace Engine
{
namespace
{
// One program emulates the fixed-function stage 0 the engine uses.
const char* const VertexSource = R"(#version 330 core
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec4 a_Color;
layout(location = 2) in vec2 a_UV;
uniform mat4 u_MVP;
uniform vec2 u_PixelOffset;
out vec4 v_Color;
out vec2 v_UV;
void main()
{
    gl_Position = u_MVP * vec4(a_Position, 1.0);
    gl_Position.xy += u_PixelOffset * gl_Position.w;
    v_Color = a_Color;
    v_UV = a_UV;
}
)";

const char* const FragmentSource = R"(#version 330 core
in vec4 v_Color;
in vec2 v_UV;
uniform sampler2D u_Texture;
uniform int u_Mode;
uniform int u_HasTexture;
uniform int u_AlphaModulate;
out vec4 o_Color;
void main()
{
    vec4 t = u_HasTexture != 0 ? texture(u_Texture, v_UV) : vec4(1.0);
    vec3 rgb = u_Mode == 1 ? min(t.rgb + v_Color.rgb, vec3(1.0)) : t.rgb * v_Color.rgb;
    float a = u_AlphaModulate != 0 ? t.a * v_Color.a : t.a;
    o_Color = vec4(rgb, a);
}
)";

enum ShaderMode
{
    ModeModulate = 0,
    ModeAdd = 1
};

// Attribute locations by element usage: position, normal, UV, colour, blend weight, second UV.
constexpr GLuint UsageLocations[6] = {0, 3, 2, 1, 4, 5};
constexpr GLuint ColorLocation = 1;
constexpr GLuint UVLocation = 2;
constexpr GLuint LocationCount = 6;

GLuint CompileShader(GLenum _eType, const char* _pSource, Base::CString& _strLog)
{
    const GLuint uShader = glCreateShader(_eType);
    glShaderSource(uShader, 1, &_pSource, nullptr);
    glCompileShader(uShader);
    GLint iStatus = 0;
    glGetShaderiv(uShader, GL_COMPILE_STATUS, &iStatus);
    if (!iStatus)
    {
        char Log[1024] = {};
        glGetShaderInfoLog(uShader, sizeof(Log) - 1, nullptr, Log);
        _strLog = Log;
        glDeleteShader(uShader);
        return 0;
    }
    return uShader;
}

GLuint MakeBuffer(size_t _uSize)
{
    GLuint uName = 0;
    glGenBuffers(1, &uName);
    glBindBuffer(GL_COPY_WRITE_BUFFER, uName);
    glBufferData(GL_COPY_WRITE_BUFFER, GLsizeiptr(_uSize), nullptr, GL_STREAM_DRAW);
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    return uName;
}

// Sets an int uniform only when its value changes.
void SetUniform(int32_t _iLocation, int& _iCached, int _iValue)
{
    if (_iCached == _iValue)
        return;
    _iCached = _iValue;
    glUniform1i(_iLocation, _iValue);
}

float Unpack(uint32_t _uPacked, uint32_t _uShift)
{
    return float((_uPacked >> _uShift) & 0xFF) / 255.0f;
}
} // namespace

template <class TBase> CGLBuffer<TBase>::CGLBuffer(uint32_t _uSize) : TBase(_uSize), m_Staging(_uSize)
{
    m_uName = MakeBuffer(_uSize);
}

template <class TBase> CGLBuffer<TBase>::~CGLBuffer()
{
    const GLuint uName = m_uName;
    glDeleteBuffers(1, &uName);
}

template <class TBase> void* CGLBuffer<TBase>::Lock(uint32_t _uOffset, uint32_t _uSize, uint32_t /*_uFlags*/)
{
    uint8_t* pBytes = CGeometryBuffer::LockBytes(m_Staging, _uOffset, _uSize);
    m_uLockOffset = _uOffset;
    m_uLockSize = pBytes ? _uSize : 0;
    return pBytes;
}

template <class TBase> void CGLBuffer<TBase>::Unlock()
{
    if (m_uLockSize == 0)
        return;
    glBindBuffer(GL_COPY_WRITE_BUFFER, m_uName);
    if (m_uLockOffset == 0)
        // Orphans last frame's storage, so the upload need not wait for its draws.
        glBufferData(GL_COPY_WRITE_BUFFER, GLsizeiptr(m_Staging.size()), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_COPY_WRITE_BUFFER, GLintptr(m_uLockOffset), GLsizeiptr(m_uLockSize),
                    m_Staging.data() + m_uLockOffset);
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    m_uLockSize = 0;
}

template class CGLBuffer<CVertexBuffer>;
template class CGLBuffer<CIndexBuffer>;

CGLRenderer::CGLRenderer(std::unique_ptr<IGLContext> _pContext) : m_pContext(std::move(_pContext)) {}

CGLRenderer::~CGLRenderer()
{
    if (m_bInitialized)
        Shutdown();
    else if (m_bDeviceCreated)
        ReleaseDevice();
}

bool CGLRenderer::Init(uint32_t _uWidth, uint32_t _uHeight)
{
    if (!CRenderer::Init(_uWidth, _uHeight))
        return false;
    // Shader paths exist but are never switched on: every frame is drawn by the
    // fixed-function emulation.
    SetShaderSwitches(false, false);
    PushIdentityModelMatrix();
    m_bInitialized = true;
    return true;
}

void CGLRenderer::Shutdown()
{
    DropModelMatrix();
    CRenderer::Shutdown();
    m_bInitialized = false;
}

bool CGLRenderer::CreateDevice()
{
    if (!m_pContext || !m_pContext->MakeCurrent())
        throw Base::CException("m_pContext != NULL",
                               Base::CString("Unable to create OpenGL Object") +
                                   (m_pContext ? Base::CString(" (") + m_pContext->GetError() + ")" : ""));
    const int iVersion = epoxy_gl_version();
    const auto text = [](GLenum _eName)
    {
        const GLubyte* pText = glGetString(_eName);
        return Base::CString(pText ? reinterpret_cast<const char*>(pText) : "unknown");
    };
    Base::CLogger::GetInstance().Log("OpenGL renderer: " + text(GL_RENDERER) + ", version " + text(GL_VERSION) +
                                     ", from " + text(GL_VENDOR));
    if (iVersion < 33 || !CompileProgram())
        throw Base::CException("hr == S_OK", Base::CString("Failed to create OpenGL 3.3 Device (") +
                                                 std::to_string(iVersion) + ")");
    GLuint uVertexArray = 0;
    glGenVertexArrays(1, &uVertexArray);
    m_uVertexArray = uVertexArray;
    glBindVertexArray(m_uVertexArray);
    m_pToken = std::make_shared<CGLContextToken>();
    m_bDeviceCreated = true;
    m_bAlphaModulate = false;

    const char* pWindowed = std::getenv("QUILLMOOR_WINDOWED");
    if (pWindowed && *pWindowed && std::strcmp(pWindowed, "0") != 0 && IsFullscreen())
        SetFullscreen(false); // computes the display mode
    else
        ComputeAndStoreDisplayMode();
    BindFramebuffer();
    // The first Present resets once and sizes the window.
    m_bResetPending = true;
    return true;
}

bool CGLRenderer::CompileProgram()
{
    Base::CString strLog;
    const GLuint uVertex = CompileShader(GL_VERTEX_SHADER, VertexSource, strLog);
    const GLuint uFragment = uVertex ? CompileShader(GL_FRAGMENT_SHADER, FragmentSource, strLog) : 0;
    if (!uVertex || !uFragment)
    {
        if (uVertex)
            glDeleteShader(uVertex);
        Base::CLogger::GetInstance().Log(Base::CString("Renderer shader: ") + strLog, Base::LogLevel::Error);
        return false;
    }
    const GLuint uProgram = glCreateProgram();
    glAttachShader(uProgram, uVertex);
    glAttachShader(uProgram, uFragment);
    glLinkProgram(uProgram);
    glDeleteShader(uVertex);
    glDeleteShader(uFragment);
    GLint iStatus = 0;
    glGetProgramiv(uProgram, GL_LINK_STATUS, &iStatus);
    if (!iStatus)
    {
        glDeleteProgram(uProgram);
        return false;
    }
    m_uProgram = uProgram;
    m_iMVPLocation = glGetUniformLocation(uProgram, "u_MVP");
    m_iPixelOffsetLocation = glGetUniformLocation(uProgram, "u_PixelOffset");
    m_iModeLocation = glGetUniformLocation(uProgram, "u_Mode");
    m_iHasTextureLocation = glGetUniformLocation(uProgram, "u_HasTexture");
    m_iAlphaModulateLocation = glGetUniformLocation(uProgram, "u_AlphaModulate");
    m_iTextureLocation = glGetUniformLocation(uProgram, "u_Texture");
    glUseProgram(uProgram);
    glUniform1i(m_iTextureLocation, 0);
    glUniform1i(m_iModeLocation, ModeModulate);
    glUniform1i(m_iHasTextureLocation, 0);
    glUniform1i(m_iAlphaModulateLocation, 0);
    m_iModeValue = ModeModulate;
    m_iHasTextureValue = 0;
    m_iAlphaModulateValue = 0;
    return true;
}

void CGLRenderer::ReleaseDevice()
{
    if (!m_bDeviceCreated)
        return;
    m_pContext->MakeCurrent();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (m_uFramebuffer)
    {
        const GLuint uFramebuffer = m_uFramebuffer;
        const GLuint uColorBuffer = m_uColorBuffer;
        glDeleteFramebuffers(1, &uFramebuffer);
        glDeleteRenderbuffers(1, &uColorBuffer);
    }
    const GLuint uVertexArray = m_uVertexArray;
    glDeleteVertexArrays(1, &uVertexArray);
    glDeleteProgram(m_uProgram);
    if (m_uPipeline)
    {
        const GLuint uPipeline = m_uPipeline;
        glDeleteProgramPipelines(1, &uPipeline);
        m_uPipeline = 0;
    }
    m_pVertexStage = nullptr;
    m_pPixelStage = nullptr;
    glFinish();
    m_uFramebuffer = m_uColorBuffer = m_uVertexArray = m_uProgram = 0;
    m_uFramebufferWidth = m_uFramebufferHeight = 0;
    if (m_pToken)
        m_pToken->m_bAlive = false;
    m_pToken.reset();
    m_pDeclaration = nullptr;
    m_pVertexBuffer = nullptr;
    m_PendingCounts.clear();
    m_PendingOffsets.clear();
    m_PendingBaseVertices.clear();
    m_bMatrixUploaded = false;
    m_bDeviceCreated = false;
}

void CGLRenderer::ComputeAndStoreDisplayMode()
{
    CDisplayModeInput Input;
    Input.m_uReferenceWidth = GetReferenceWidth();
    Input.m_uReferenceHeight = GetReferenceHeight();
    m_pContext->GetDesktopSize(Input.m_uDesktopWidth, Input.m_uDesktopHeight);
    m_pContext->GetFrameSize(Input.m_uFrameWidth, Input.m_uFrameHeight);
    m_pContext->GetUsableSize(Input.m_uUsableWidth, Input.m_uUsableHeight);
    Input.m_bFullscreen = IsFullscreen();
    const CDisplayMode Mode = ComputeDisplayMode(Input);
    SetBackBufferSize(Mode.m_uBackBufferWidth, Mode.m_uBackBufferHeight);
    SetViewport(Mode.m_Viewport);
}

void CGLRenderer::ApplyDisplayMode()
{
    if (!m_pContext)
        return;
    ComputeAndStoreDisplayMode();
    m_bResetPending = true;
}

void CGLRenderer::BindFramebuffer()
{
    if (!m_pContext->IsOffscreen())
    {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    const uint32_t uWidth = GetBackBufferWidth() ? GetBackBufferWidth() : 1;
    const uint32_t uHeight = GetBackBufferHeight() ? GetBackBufferHeight() : 1;
    if (m_uFramebuffer == 0)
    {
        GLuint uFramebuffer = 0;
        GLuint uColorBuffer = 0;
        glGenFramebuffers(1, &uFramebuffer);
        glGenRenderbuffers(1, &uColorBuffer);
        m_uFramebuffer = uFramebuffer;
        m_uColorBuffer = uColorBuffer;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m_uFramebuffer);
    if (uWidth != m_uFramebufferWidth || uHeight != m_uFramebufferHeight)
    {
        glBindRenderbuffer(GL_RENDERBUFFER, m_uColorBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, GLsizei(uWidth), GLsizei(uHeight));
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_uColorBuffer);
        m_uFramebufferWidth = uWidth;
        m_uFramebufferHeight = uHeight;
    }
}

void CGLRenderer::Reset()
{
    m_bResetPending = false;
    m_bDeviceLost = false;
    if (CGeometryBufferManager* pManager = GetGeometryBufferManager())
        pManager->ReleaseAll();
    m_pContext->ApplyWindowMode(IsFullscreen(), GetBackBufferWidth(), GetBackBufferHeight());
    BindFramebuffer();
    ++m_uResetCount;
}

void CGLRenderer::SetDefaultRenderStates()
{
    if (!m_bDeviceCreated)
        return;
    FlushDraws();
    BindFramebuffer();
    glUseProgram(m_uProgram);
    glBindVertexArray(m_uVertexArray);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    m_bAdditiveBlend = false;
}

void CGLRenderer::Clear(const CViewport& /*_Viewport*/)
{
    ResetBatches();
    if (!m_bDeviceCreated)
        return;
    FlushDraws();
    m_bMatrixUploaded = false;
    BindFramebuffer();
    const GLsizei iBackWidth = GLsizei(GetBackBufferWidth());
    const GLsizei iBackHeight = GLsizei(GetBackBufferHeight());
    // The whole back buffer black (the letterbox bars), then the viewport in
    // the clear colour, unpacked from the packed word as the device had it.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, iBackWidth, iBackHeight);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    const CViewport& Viewport = GetViewport();
    const GLint iY = iBackHeight - Viewport.GetY() - Viewport.GetHeight();
    glEnable(GL_SCISSOR_TEST);
    glScissor(Viewport.GetX(), iY, Viewport.GetWidth(), Viewport.GetHeight());
    const uint32_t uPacked = PackColor(GetClearColor());
    glClearColor(Unpack(uPacked, 16), Unpack(uPacked, 8), Unpack(uPacked, 0), Unpack(uPacked, 24));
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glViewport(Viewport.GetX(), iY, Viewport.GetWidth(), Viewport.GetHeight());
}

void CGLRenderer::BeginScene(const CViewport& _Viewport)
{
    CRenderer::BeginScene(_Viewport);
    if (!m_bDeviceCreated)
        return;
    FlushDraws();
    const CViewport& Viewport = GetViewport();
    glViewport(Viewport.GetX(), GLint(GetBackBufferHeight()) - Viewport.GetY() - Viewport.GetHeight(),
               Viewport.GetWidth(), Viewport.GetHeight());
    glUseProgram(m_uProgram);
    glBindVertexArray(m_uVertexArray);
    const float fWidth = Viewport.GetWidth() > 0 ? float(Viewport.GetWidth()) : 1.0f;
    const float fHeight = Viewport.GetHeight() > 0 ? float(Viewport.GetHeight()) : 1.0f;
    // Pixel centres at integer coordinates, as on the original device: the
    // geometry moves right by half a pixel and down by half a pixel less one
    // subpixel step. GL includes a pixel whose centre lies exactly on a
    // polygon's lower edge in window space (the picture's bottom), the original
    // device the one on the top edge; stopping 1/256 pixel short of the tie
    // keeps the top row and drops the bottom one, and moves texture sampling
    // by a negligible 1/256 pixel.
    glUniform2f(m_iPixelOffsetLocation, 1.0f / fWidth, -(1.0f - 1.0f / 128.0f) / fHeight);
    m_bAttributesDirty = true;
}

void CGLRenderer::EndScene()
{
    FlushBatches();
    FlushDraws();
}

void CGLRenderer::Present()
{
    if (!m_bDeviceCreated)
        return;
    FlushDraws();
    m_pContext->Present();
    if (m_bResetPending || m_bDeviceLost)
        Reset();
}

CTexture* CGLRenderer::CreateTexture()
{
    return new CGLTexture(m_pToken);
}

void CGLRenderer::DestroyTexture(CTexture* _pTexture)
{
    delete Base::DynamicCast<CGLTexture>(_pTexture, true);
}

CTextureData* CGLRenderer::CreateTextureData()
{
    return new CMemoryTextureData();
}

void CGLRenderer::DestroyTextureData(CTextureData* _pTextureData)
{
    delete _pTextureData;
}

CFont* CGLRenderer::CreateFont()
{
    // The system font ("ttf") comes with the font facility; nothing draws with it.
    return nullptr;
}

void CGLRenderer::DestroyFont(CFont* /*_pFont*/) {}

// Shader stages are separable GLSL programs (GLShaderWrap.h), made only while
// their switch is on (the shader programs are still compiled and checked by
// the driver, GLShaderProgram.h). Binding and constants follow the switches
// too, which stay off in the game.
CLibShaderWrap* CGLRenderer::CreateVertexShader(const Base::CString& _strCode)
{
    return UsesVertexShaders() ? CGLShaderWrap::Create(true, _strCode) : nullptr;
}

CLibShaderWrap* CGLRenderer::CreatePixelShader(const Base::CString& _strCode)
{
    return UsesPixelShaders() ? CGLShaderWrap::Create(false, _strCode) : nullptr;
}

void CGLRenderer::DestroyVertexShader(CLibShaderWrap* _pShader)
{
    CGLShaderWrap* pShader = Base::DynamicCast<CGLShaderWrap>(_pShader, true);
    if (pShader && pShader == m_pVertexStage)
        BindStage(true, nullptr);
    delete pShader;
}

void CGLRenderer::DestroyPixelShader(CLibShaderWrap* _pShader)
{
    CGLShaderWrap* pShader = Base::DynamicCast<CGLShaderWrap>(_pShader, true);
    if (pShader && pShader == m_pPixelStage)
        BindStage(false, nullptr);
    delete pShader;
}

void CGLRenderer::SetVertexShader(CLibShaderWrap* _pShader)
{
    if (UsesVertexShaders())
        BindStage(true, Base::DynamicCast<CGLShaderWrap>(_pShader, true));
}

void CGLRenderer::SetPixelShader(CLibShaderWrap* _pShader)
{
    if (UsesPixelShaders())
        BindStage(false, Base::DynamicCast<CGLShaderWrap>(_pShader, true));
}

void CGLRenderer::BindStage(bool _bVertex, CGLShaderWrap* _pShader)
{
    CGLShaderWrap*& pBound = _bVertex ? m_pVertexStage : m_pPixelStage;
    if (pBound == _pShader || !m_bDeviceCreated)
        return;
    FlushDraws();
    pBound = _pShader;
    if (m_uPipeline == 0)
    {
        GLuint uPipeline = 0;
        glGenProgramPipelines(1, &uPipeline);
        m_uPipeline = uPipeline;
    }
    glUseProgramStages(m_uPipeline, _bVertex ? GL_VERTEX_SHADER_BIT : GL_FRAGMENT_SHADER_BIT,
                       _pShader ? _pShader->GetProgram() : 0);
}

void CGLRenderer::SetVertexShaderConstant(CShaderParameter* _pParameter, const float* _pData)
{
    // A 4 x 4 matrix in the bound vertex stage, the engine's 16 floats as they
    // are (as for the fixed-function transform).
    if (!UsesVertexShaders() || !m_pVertexStage || !_pParameter || !_pData || _pParameter->GetRegister() < 0)
        return;
    glProgramUniformMatrix4fv(m_pVertexStage->GetProgram(), _pParameter->GetRegister(), 1, GL_FALSE, _pData);
}

CShaderManager* CGLRenderer::CreateShaderManager()
{
    return new CGLShaderManager(this);
}

CVertexDeclaration* CGLRenderer::CreateVertexDeclaration(const VertexElementList& _Elements)
{
    return new CGLVertexDeclaration(_Elements);
}

void CGLRenderer::DestroyVertexDeclaration(CVertexDeclaration* _pDeclaration)
{
    CGLVertexDeclaration* pDeclaration = Base::DynamicCast<CGLVertexDeclaration>(_pDeclaration, true);
    if (pDeclaration == m_pDeclaration)
        m_pDeclaration = nullptr;
    delete pDeclaration;
}

void CGLRenderer::SetVertexDeclaration(CVertexDeclaration* _pDeclaration)
{
    FlushDraws();
    m_pDeclaration = Base::DynamicCast<CGLVertexDeclaration>(_pDeclaration, true);
    m_bAttributesDirty = true;
}

void CGLRenderer::SetStreamSource(CVertexBuffer* _pBuffer, uint32_t /*_uOffset*/, uint32_t _uStride)
{
    FlushDraws();
    m_pVertexBuffer = Base::DynamicCast<CGLVertexBuffer>(_pBuffer, true);
    m_uStride = _uStride;
    m_bAttributesDirty = true;
}

void CGLRenderer::SetIndices(CIndexBuffer* _pBuffer)
{
    CGLIndexBuffer* pBuffer = Base::DynamicCast<CGLIndexBuffer>(_pBuffer, true);
    FlushDraws();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, pBuffer ? pBuffer->GetName() : 0);
}

void CGLRenderer::BindAttributes()
{
    m_bAttributesDirty = false;
    glBindBuffer(GL_ARRAY_BUFFER, m_pVertexBuffer->GetName());
    for (GLuint uLocation = 0; uLocation < LocationCount; ++uLocation)
        glDisableVertexAttribArray(uLocation);
    // Absent colour: the constant white diffuse; absent UV: (0, 0).
    glVertexAttrib4f(ColorLocation, 1.0f, 1.0f, 1.0f, 1.0f);
    glVertexAttrib2f(UVLocation, 0.0f, 0.0f);
    const GLsizei iStride = GLsizei(m_uStride);
    for (const CVertexElement& Element : m_pDeclaration->GetElements())
    {
        const GLuint uLocation = Element.m_uUsage < LocationCount ? UsageLocations[Element.m_uUsage] : 0;
        const void* pOffset = reinterpret_cast<const void*>(uintptr_t(Element.m_uOffset));
        glEnableVertexAttribArray(uLocation);
        switch (Element.m_uType)
        {
        case VertexElementType::Float2:
            glVertexAttribPointer(uLocation, 2, GL_FLOAT, GL_FALSE, iStride, pOffset);
            break;
        case VertexElementType::Float3:
            glVertexAttribPointer(uLocation, 3, GL_FLOAT, GL_FALSE, iStride, pOffset);
            break;
        case VertexElementType::Float4:
            glVertexAttribPointer(uLocation, 4, GL_FLOAT, GL_FALSE, iStride, pOffset);
            break;
        case VertexElementType::Color:
            // The packed colour's bytes are B, G, R, A.
            glVertexAttribPointer(uLocation, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, iStride, pOffset);
            break;
        default:
            glVertexAttribPointer(uLocation, 1, GL_FLOAT, GL_FALSE, iStride, pOffset);
            break;
        }
    }
}

void CGLRenderer::DrawIndexedPrimitive(uint32_t _uPrimitiveType, int32_t _iFirstVertex,
                                       uint32_t /*_uLowestIndex*/, uint32_t /*_uVertexCount*/,
                                       uint32_t _uFirstIndex, uint32_t _uIndexCount)
{
    GLenum eMode = 0;
    switch (_uPrimitiveType)
    {
    case PrimitiveType::TriangleList:
        eMode = GL_TRIANGLES;
        break;
    case PrimitiveType::TriangleStrip:
        eMode = GL_TRIANGLE_STRIP;
        break;
    case PrimitiveType::PointList:
        eMode = GL_POINTS;
        break;
    case PrimitiveType::LineList:
        eMode = GL_LINES;
        break;
    default:
        return; // an unknown type draws nothing
    }
    if (!m_bDeviceCreated || !m_pDeclaration || !m_pVertexBuffer || _uIndexCount == 0)
        return;
    if (m_bAttributesDirty)
    {
        FlushDraws();
        BindAttributes();
    }
    if (UsesVertexShaders() && UsesPixelShaders() && m_pVertexStage && m_pPixelStage)
    {
        // The bound stages draw through the program pipeline, one batch at a
        // time; the emulation's program is current again afterwards.
        FlushDraws();
        glUseProgram(0);
        glBindProgramPipeline(m_uPipeline);
        glDrawElementsBaseVertex(eMode, GLsizei(_uIndexCount), GL_UNSIGNED_INT,
                                 reinterpret_cast<const void*>(uintptr_t(_uFirstIndex) * 4), _iFirstVertex);
        glBindProgramPipeline(0);
        glUseProgram(m_uProgram);
        return;
    }
    // Consecutive draws with nothing changed between them go to the device as
    // one multi-draw: still one primitive run per batch, but one call.
    if (!m_PendingCounts.empty() && m_ePendingMode != eMode)
        FlushDraws();
    m_ePendingMode = eMode;
    m_PendingCounts.push_back(GLsizei(_uIndexCount));
    m_PendingOffsets.push_back(reinterpret_cast<const void*>(uintptr_t(_uFirstIndex) * 4));
    m_PendingBaseVertices.push_back(_iFirstVertex);
}

void CGLRenderer::FlushDraws()
{
    if (m_PendingCounts.empty())
        return;
    if (m_PendingCounts.size() == 1)
        glDrawElementsBaseVertex(m_ePendingMode, m_PendingCounts[0], GL_UNSIGNED_INT, m_PendingOffsets[0],
                                 m_PendingBaseVertices[0]);
    else
        glMultiDrawElementsBaseVertex(m_ePendingMode, m_PendingCounts.data(), GL_UNSIGNED_INT,
                                      m_PendingOffsets.data(), GLsizei(m_PendingCounts.size()),
                                      m_PendingBaseVertices.data());
    m_PendingCounts.clear();
    m_PendingOffsets.clear();
    m_PendingBaseVertices.clear();
}

void CGLRenderer::SetModelProjMatrix(const Maths::CMatrix4x4& _Matrix)
{
    // With vertex shaders in use the matrix is the current shader program's
    // "ModelProjMatrix". The emulation's copy is kept up to date as well, for
    // batches drawn while a stage is missing.
    CShaderProgram* pProgram = UsesVertexShaders() ? GetShaderProgram() : nullptr;
    if (pProgram)
    {
        static const char* const ModelProjMatrix = "ModelProjMatrix";
        static const Base::CCRCString s_ModelProjMatrix(ModelProjMatrix);
        CShaderParameter* pParameter = pProgram->FindParameter(s_ModelProjMatrix);
        if (!pParameter)
            pParameter = pProgram->GetParameter(ModelProjMatrix);
        SetVertexShaderConstant(pParameter, _Matrix.GetData());
    }
    // Row-major for row vectors, uploaded as is: GLSL's column-vector product
    // with the transposed matrix is the same transformation.
    if (m_bMatrixUploaded && std::memcmp(m_UploadedMatrix.GetData(), _Matrix.GetData(), 64) == 0)
        return;
    FlushDraws();
    m_UploadedMatrix = _Matrix;
    m_bMatrixUploaded = true;
    glUniformMatrix4fv(m_iMVPLocation, 1, GL_FALSE, _Matrix.GetData());
}

void CGLRenderer::SetMaterial(CMaterial* _pMaterial, const uint32_t* _pFlags)
{
    FlushDraws();
    const uint32_t uFlags = _pFlags ? *_pFlags : 0;
    int iMode = ModeModulate;
    const bool bAdditive = _pMaterial && (uFlags & MaterialFlag::Additive) == MaterialFlag::Additive;
    if (bAdditive != m_bAdditiveBlend)
    {
        m_bAdditiveBlend = bAdditive;
        if (bAdditive)
            glBlendFunc(GL_ONE, GL_ONE);
        else
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    if (!bAdditive)
    {
        if (_pMaterial && (uFlags & MaterialFlag::ColorAdd) == MaterialFlag::ColorAdd)
            iMode = ModeAdd;
        else
            m_bAlphaModulate = true; // the plain case sets the alpha operation, which then stays
    }
    SetUniform(m_iModeLocation, m_iModeValue, iMode);
    SetUniform(m_iAlphaModulateLocation, m_iAlphaModulateValue, m_bAlphaModulate ? 1 : 0);
    SetTexture(_pMaterial ? _pMaterial->GetTexture().Get() : nullptr, 0);
}

void CGLRenderer::SetTexture(CTexture* _pTexture, uint32_t _uStage)
{
    if (_uStage != 0)
        return;
    FlushDraws();
    CGLTexture* pTexture = Base::DynamicCast<CGLTexture>(_pTexture, true);
    const bool bBound = pTexture && pTexture->Bind();
    if (!bBound)
    {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    SetUniform(m_iHasTextureLocation, m_iHasTextureValue, bBound ? 1 : 0);
}

CVertexBuffer* CGLRenderer::CreateVertexBuffer(uint32_t _uSize)
{
    if (!m_bDeviceCreated || _uSize == 0)
        return nullptr;
    return new CGLVertexBuffer(_uSize);
}

void CGLRenderer::DestroyVertexBuffer(CVertexBuffer* _pBuffer)
{
    FlushDraws();
    if (_pBuffer == m_pVertexBuffer)
    {
        m_pVertexBuffer = nullptr;
        m_bAttributesDirty = true;
    }
    delete _pBuffer;
}

CIndexBuffer* CGLRenderer::CreateIndexBuffer(uint32_t _uSize)
{
    if (!m_bDeviceCreated || _uSize == 0)
        return nullptr;
    return new CGLIndexBuffer(_uSize);
}

void CGLRenderer::DestroyIndexBuffer(CIndexBuffer* _pBuffer)
{
    FlushDraws();
    delete _pBuffer;
}

bool CGLRenderer::ReadBackBuffer(Base::CBuffer& _Rgba, uint32_t& _uWidth, uint32_t& _uHeight)
{
    if (!m_bDeviceCreated)
        return false;
    FlushDraws();
    _uWidth = GetBackBufferWidth();
    _uHeight = GetBackBufferHeight();
    const uint32_t uRow = _uWidth * 4;
    Base::CBuffer Raw(uRow * _uHeight);
    BindFramebuffer();
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, GLsizei(_uWidth), GLsizei(_uHeight), GL_RGBA, GL_UNSIGNED_BYTE, Raw.GetData());
    _Rgba.Resize(uRow * _uHeight);
    for (uint32_t y = 0; y < _uHeight; ++y)
        std::memcpy(_Rgba.GetData() + size_t(y) * uRow, Raw.GetData() + size_t(_uHeight - 1 - y) * uRow,
                    uRow);
    for (uint32_t i = 3; i < _Rgba.GetSize(); i += 4)
        _Rgba.GetData()[i] = 255;
    return true;
}

bool CGLRenderer::SaveScreenshot(const Base::CString& _strPath)
{
    Base::CBuffer Rgba;
    uint32_t uWidth = 0;
    uint32_t uHeight = 0;
    return ReadBackBuffer(Rgba, uWidth, uHeight) &&
           CPngWriter::Save(_strPath, Rgba.GetData(), uWidth, uHeight, 4);
}
} // namespace Engine
