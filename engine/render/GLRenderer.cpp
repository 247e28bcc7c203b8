#include "engine/render/GLRenderer.h"
#include "engine/render/GLShaderManager.h"
#include "engine/render/GLShaderWrap.h"
#include "engine/render/GLTexturePool.h"

#include "engine/render/DisplayMode.h"
#include "engine/render/GeometryBufferManager.h"
#include "engine/render/Material.h"
#include "engine/render/PngWriter.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/TextureData.h"
#include "foundation/Exception.h"
#include "foundation/Logger.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <epoxy/gl.h>

namespace Engine
{
namespace
{
// One program emulates the fixed-function stage 0 the engine uses. The
// sources follow a "#version" line, for a texture that is a layer of an
// array (GLTexturePool.h) a "#define LAYERED" line, and in fragment shaders
// the texture lookup.
const char* const VersionLine = "#version 330 core\n";
const char* const LayeredLine = "#define LAYERED\n";

const char* const VertexSource = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec4 a_Color;
layout(location = 2) in vec2 a_UV;
layout(location = 6) in float a_Layer;
uniform mat4 u_MVP;
uniform vec2 u_PixelOffset;
out vec4 v_Color;
out vec2 v_UV;
flat out float v_Layer;
void main()
{
    gl_Position = u_MVP * vec4(a_Position, 1.0);
    gl_Position.xy += u_PixelOffset * gl_Position.w;
    v_Color = a_Color;
    v_UV = a_UV;
    v_Layer = a_Layer;
}
)";

// The texture lookup of both fragment programs, before their own source.
const char* const SamplerSource = R"(
#ifdef LAYERED
uniform sampler2DArray u_Texture;
flat in float v_Layer;
#define SAMPLE(uv) texture(u_Texture, vec3(uv, v_Layer))
#else
uniform sampler2D u_Texture;
#define SAMPLE(uv) texture(u_Texture, uv)
#endif
)";

const char* const FragmentSource = R"(
in vec4 v_Color;
in vec2 v_UV;
uniform int u_Mode;
uniform int u_HasTexture;
uniform int u_AlphaModulate;
out vec4 o_Color;
void main()
{
    vec4 t = u_HasTexture != 0 ? SAMPLE(v_UV) : vec4(1.0);
    vec3 rgb = u_Mode == 1 ? min(t.rgb + v_Color.rgb, vec3(1.0)) : t.rgb * v_Color.rgb;
    float a = u_AlphaModulate != 0 ? t.a * v_Color.a : t.a;
    o_Color = vec4(rgb, a);
}
)";

// The common case: a texture, colour and alpha modulated.
const char* const PlainFragmentSource = R"(
in vec4 v_Color;
in vec2 v_UV;
out vec4 o_Color;
void main()
{
    o_Color = SAMPLE(v_UV) * v_Color;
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
// The layer of the texture array: per vertex in runs of quads, else constant.
constexpr GLuint LayerLocation = 6;

GLuint CompileShader(GLenum _eType, const char* _pSource, bool _bLayered, Base::CString& _strLog)
{
    const GLuint uShader = glCreateShader(_eType);
    const char* const Parts[4] = {VersionLine, _bLayered ? LayeredLine : "",
                                  _eType == GL_FRAGMENT_SHADER ? SamplerSource : "", _pSource};
    glShaderSource(uShader, 4, Parts, nullptr);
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

// The most quads a texture may draw for the next texture to be drawn from a
// texture array: a texture change costs a software rasteriser about as much
// as sampling four quads of 16 x 16 from an array rather than a 2D texture.
constexpr uint32_t LayeredQuadsMost = 4;

// Sets an int uniform of the current program only when its value changes.
void SetUniform(int32_t _iLocation, int& _iCached, int _iValue)
{
    if (_iCached == _iValue)
        return;
    _iCached = _iValue;
    glUniform1i(_iLocation, _iValue);
}

// The buffer that runs of quads are drawn from (as six vertices each) starts
// with this many bytes and doubles, or grows to twice a run, when a frame
// needs more than half of it.
constexpr uint32_t ExpandMinimum = 0x40000;
// How long a frame waits for the device to finish with the half of that
// buffer it writes to (the frame before last's), in nanoseconds.
constexpr GLuint64 ExpandWait = 5000000000ull;

uint32_t RoundUp(uint32_t _uValue, uint32_t _uMultiple)
{
    const uint32_t uRest = _uValue % _uMultiple;
    return uRest == 0 ? _uValue : _uValue + (_uMultiple - uRest);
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
    const uint32_t uEnd = m_uLockOffset + m_uLockSize;
    if (m_uDirtyBegin == m_uDirtyEnd)
    {
        m_uDirtyBegin = m_uLockOffset;
        m_uDirtyEnd = uEnd;
    }
    else
    {
        m_uDirtyBegin = std::min(m_uDirtyBegin, m_uLockOffset);
        m_uDirtyEnd = std::max(m_uDirtyEnd, uEnd);
    }
    m_uLockSize = 0;
}

template <class TBase> void CGLBuffer<TBase>::Upload()
{
    if (m_uDirtyBegin == m_uDirtyEnd)
        return;
    glBindBuffer(GL_COPY_WRITE_BUFFER, m_uName);
    if (m_uDirtyBegin == 0)
        // Orphans last frame's storage, so the upload need not wait for its draws.
        glBufferData(GL_COPY_WRITE_BUFFER, GLsizeiptr(m_Staging.size()), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_COPY_WRITE_BUFFER, GLintptr(m_uDirtyBegin), GLsizeiptr(m_uDirtyEnd - m_uDirtyBegin),
                    m_Staging.data() + m_uDirtyBegin);
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    m_uDirtyBegin = m_uDirtyEnd = 0;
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
    // The machine cannot show the game (no display, no OpenGL): said as it is,
    // without a report of the renderer's own.
    if (!m_pContext || !m_pContext->MakeCurrent())
        throw Base::CException::CannotStart(
            Base::CString("Unable to create OpenGL Object") +
            (m_pContext ? Base::CString(" (") + m_pContext->GetError() + ")" : ""));
    const int iVersion = epoxy_gl_version();
    const auto text = [](GLenum _eName)
    {
        const GLubyte* pText = glGetString(_eName);
        return Base::CString(pText ? reinterpret_cast<const char*>(pText) : "unknown");
    };
    Base::CLogger::GetInstance().Log("OpenGL renderer: " + text(GL_RENDERER) + ", version " +
                                     text(GL_VERSION) + ", from " + text(GL_VENDOR));
    // The programs are made when a draw first needs them (EnsureProgram): a
    // screen that is only cleared never compiles a shader.
    if (iVersion < 33)
        throw Base::CException::CannotStart(Base::CString("Failed to create OpenGL 3.3 Device (") +
                                            std::to_string(iVersion) + ")");
    GLuint uVertexArray = 0;
    glGenVertexArrays(1, &uVertexArray);
    m_uVertexArray = uVertexArray;
    glBindVertexArray(m_uVertexArray);
    m_pToken = std::make_shared<CGLContextToken>();
    m_pTexturePool = std::make_unique<CGLTexturePool>(m_pToken);
    m_pToken->m_pPool = m_pTexturePool.get();
    m_bDeviceCreated = true;
    m_bAlphaModulate = false;
    m_iMode = ModeModulate;
    m_bHasTexture = false;
    ForgetBindings();

    const char* pWindowed = std::getenv("QUILLMOOR_WINDOWED");
    const bool bWindowed = pWindowed && *pWindowed && std::strcmp(pWindowed, "0") != 0;
    if (bWindowed && IsFullscreen())
        SetFullscreen(false); // computes the display mode
    else
        ComputeAndStoreDisplayMode();
    SetWindowedForRun(bWindowed);
    BindFramebuffer();
    // The first Present resets once and sizes the window.
    m_bResetPending = true;
    return true;
}

bool CGLRenderer::CompileProgram(SProgram& _Program, const char* _pFragmentSource, bool _bLayered)
{
    Base::CString strLog;
    const GLuint uVertex = CompileShader(GL_VERTEX_SHADER, VertexSource, false, strLog);
    const GLuint uFragment =
        uVertex ? CompileShader(GL_FRAGMENT_SHADER, _pFragmentSource, _bLayered, strLog) : 0;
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
    _Program = SProgram();
    _Program.m_uName = uProgram;
    _Program.m_iMVPLocation = glGetUniformLocation(uProgram, "u_MVP");
    _Program.m_iPixelOffsetLocation = glGetUniformLocation(uProgram, "u_PixelOffset");
    _Program.m_iModeLocation = glGetUniformLocation(uProgram, "u_Mode");
    _Program.m_iHasTextureLocation = glGetUniformLocation(uProgram, "u_HasTexture");
    _Program.m_iAlphaModulateLocation = glGetUniformLocation(uProgram, "u_AlphaModulate");
    glUseProgram(uProgram);
    glUniform1i(glGetUniformLocation(uProgram, "u_Texture"), 0);
    if (_Program.m_iModeLocation >= 0)
        glUniform1i(_Program.m_iModeLocation, ModeModulate);
    if (_Program.m_iHasTextureLocation >= 0)
        glUniform1i(_Program.m_iHasTextureLocation, 0);
    if (_Program.m_iAlphaModulateLocation >= 0)
        glUniform1i(_Program.m_iAlphaModulateLocation, 0);
    _Program.m_iMode = ModeModulate;
    _Program.m_iHasTexture = 0;
    _Program.m_iAlphaModulate = 0;
    m_uCurrentProgram = NoProgram;
    return true;
}

bool CGLRenderer::EnsureProgram(uint32_t _uKind)
{
    SProgram& Program = m_Programs[_uKind];
    if (Program.m_uName || Program.m_bFailed)
        return Program.m_uName != 0;
    FlushDraws();
    const bool bPlain = _uKind == PlainProgram || _uKind == PlainLayeredProgram;
    const bool bLayered = _uKind == GeneralLayeredProgram || _uKind == PlainLayeredProgram;
    if (CompileProgram(Program, bPlain ? PlainFragmentSource : FragmentSource, bLayered))
        return true;
    Program.m_bFailed = true;
    Base::CLogger::GetInstance().Log("Renderer shader program not made: what needs it is not drawn",
                                     Base::LogLevel::Error);
    return false;
}

void CGLRenderer::DeletePrograms()
{
    for (SProgram& Program : m_Programs)
    {
        if (Program.m_uName)
            glDeleteProgram(Program.m_uName);
        Program = SProgram();
    }
    m_uCurrentProgram = NoProgram;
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
    DeletePrograms();
    if (m_pToken)
        m_pToken->m_pPool = nullptr;
    m_pTexturePool.reset();
    DropExpandFences();
    if (m_uExpandBuffer)
    {
        const GLuint uExpandBuffer = m_uExpandBuffer;
        glDeleteBuffers(1, &uExpandBuffer);
        m_uExpandBuffer = 0;
        m_uExpandCapacity = 0;
        m_uExpandUsed = 0;
        m_uExpandEnd = 0;
    }
    if (m_uPipeline)
    {
        const GLuint uPipeline = m_uPipeline;
        glDeleteProgramPipelines(1, &uPipeline);
        m_uPipeline = 0;
    }
    m_pVertexStage = nullptr;
    m_pPixelStage = nullptr;
    glFinish();
    m_uFramebuffer = m_uColorBuffer = m_uVertexArray = 0;
    m_uFramebufferWidth = m_uFramebufferHeight = 0;
    if (m_pToken)
        m_pToken->m_bAlive = false;
    m_pToken.reset();
    m_pDeclaration = nullptr;
    m_pVertexBuffer = nullptr;
    m_pIndexBuffer = nullptr;
    m_uIndexBufferName = 0;
    m_PendingCounts.clear();
    m_PendingOffsets.clear();
    m_PendingBaseVertices.clear();
    m_uQuadRunLength = 0;
    m_QuadRunLayers.clear();
    m_bLayered = false;
    ForgetBindings();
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
    ForgetBindings();
    glBindVertexArray(m_uVertexArray);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    m_bAdditiveBlend = false;
    m_bBlending = true;
}

void CGLRenderer::Clear(const CViewport& /*_Viewport*/)
{
    ResetBatches();
    m_bReplayPending = false;
    if (!m_bDeviceCreated)
        return;
    FlushDraws();
    BindFramebuffer();
    const GLsizei iBackWidth = GLsizei(GetBackBufferWidth());
    const GLsizei iBackHeight = GLsizei(GetBackBufferHeight());
    // The whole back buffer black (the letterbox bars), then the viewport in
    // the clear colour, unpacked from the packed word as the device had it
    // (a black viewport needs no second clear).
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, iBackWidth, iBackHeight);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    constexpr uint32_t OpaqueBlack = 0xFF000000u;
    const uint32_t uPacked = PackColor(GetClearColor());
    if (uPacked != OpaqueBlack)
        ClearViewport(uPacked);
    m_bViewportClearOnly = true;
    m_uViewportClearColor = uPacked;
    const CViewport& Viewport = GetViewport();
    glViewport(Viewport.GetX(), iBackHeight - Viewport.GetY() - Viewport.GetHeight(), Viewport.GetWidth(),
               Viewport.GetHeight());
}

void CGLRenderer::ClearViewport(uint32_t _uPackedColor)
{
    const CViewport& Viewport = GetViewport();
    const GLint iY = GLint(GetBackBufferHeight()) - Viewport.GetY() - Viewport.GetHeight();
    glEnable(GL_SCISSOR_TEST);
    glScissor(Viewport.GetX(), iY, Viewport.GetWidth(), Viewport.GetHeight());
    glClearColor(Unpack(_uPackedColor, 16), Unpack(_uPackedColor, 8), Unpack(_uPackedColor, 0),
                 Unpack(_uPackedColor, 24));
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    m_bViewportClearOnly = true;
    m_uViewportClearColor = _uPackedColor;
}

void CGLRenderer::FillViewport(uint32_t _uPackedColor)
{
    if (!m_bDeviceCreated)
        return;
    FlushDraws();
    // A viewport that holds only a clear of this colour already shows it.
    if (m_bViewportClearOnly && m_uViewportClearColor == _uPackedColor)
        return;
    ClearViewport(_uPackedColor);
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
    ForgetBindings();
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
    m_PixelOffset[0] = 1.0f / fWidth;
    m_PixelOffset[1] = -(1.0f - 1.0f / 128.0f) / fHeight;
    m_uAttributeBuffer = 0;
}

void CGLRenderer::EndScene()
{
    // Whatever GL calls the frame made meanwhile (textures made or filled),
    // the replay binds what it needs.
    ForgetBindings();
    m_bReplayPending = false;
    if (m_bSkipUnchanged && m_bDeviceCreated && !UsesVertexShaders())
    {
        if (m_pContext->TakeDamage())
            m_bKeptFrameValid = false;
        if (IsFrameUnchanged())
        {
            m_bReplayPending = true;
            ++m_uSkippedFrames;
            return;
        }
    }
    ReplayBatches();
}

void CGLRenderer::ReplayBatches()
{
    BeginExpandFrame();
    FlushBatches();
    FlushDraws();
    EndExpandFrame();
}

bool CGLRenderer::IsFrameUnchanged()
{
    std::vector<uint8_t>& Bytes = m_FrameBytes;
    Bytes.clear();
    const auto Put = [&Bytes](const void* _pData, size_t _uSize)
    {
        const size_t uAt = Bytes.size();
        Bytes.resize(uAt + _uSize);
        std::memcpy(Bytes.data() + uAt, _pData, _uSize);
    };
    const auto PutWord = [&Put](uint64_t _uWord) { Put(&_uWord, sizeof(_uWord)); };

    const CViewport& Viewport = GetViewport();
    PutWord(m_pToken ? m_pToken->m_uTextureChanges : 0);
    PutWord(uint64_t(GetBackBufferWidth()) << 32 | GetBackBufferHeight());
    PutWord(uint64_t(uint32_t(Viewport.GetX())) << 32 | uint32_t(Viewport.GetY()));
    PutWord(uint64_t(uint32_t(Viewport.GetWidth())) << 32 | uint32_t(Viewport.GetHeight()));
    PutWord(uint64_t(PackColor(GetClearColor())) << 32 | GetViewportCoverColor());
    PutWord(uint64_t(IsViewportCovered()) << 1 | uint64_t(m_bAlphaModulate));
    const std::vector<CRenderBatch>& Batches = GetBatches();
    PutWord(Batches.size());
    for (const CRenderBatch& Batch : Batches)
    {
        const int32_t Fields[] = {Batch.m_iDeclaration,
                                  Batch.m_iVertexBuffer,
                                  Batch.m_iFirstVertex,
                                  int32_t(Batch.m_uVertexCount),
                                  Batch.m_iIndexBuffer,
                                  Batch.m_iFirstIndex,
                                  int32_t(Batch.m_uIndexCount),
                                  int32_t(Batch.m_uMaterialFlags),
                                  int32_t(Batch.m_uPrimitiveType),
                                  int32_t(Batch.m_uMatrix)};
        Put(Fields, sizeof(Fields));
        // The material and the texture it draws with now (a material may be
        // given another texture between frames).
        PutWord(uint64_t(reinterpret_cast<uintptr_t>(Batch.m_pMaterial)));
        PutWord(uint64_t(reinterpret_cast<uintptr_t>(Batch.m_pMaterial ? Batch.m_pMaterial->GetTexture().Get()
                                                                       : nullptr)));
    }
    const std::vector<Maths::CMatrix4x4>& Matrices = GetFrameMatrices();
    PutWord(Matrices.size());
    if (!Matrices.empty())
        Put(Matrices.data(), Matrices.size() * sizeof(Maths::CMatrix4x4));
    if (const CGeometryBufferManager* pManager = GetGeometryBufferManager())
    {
        for (uint32_t i = 0; i < pManager->GetVertexBufferCount(); ++i)
        {
            const uint32_t uUsed = pManager->GetVertexBytesUsed(i);
            PutWord(uUsed);
            if (uUsed != 0)
                Put(pManager->GetVertexBytes(i), uUsed);
        }
        for (uint32_t i = 0; i < pManager->GetIndexBufferCount(); ++i)
        {
            const uint32_t uUsed = pManager->GetIndexBytesUsed(i);
            PutWord(uUsed);
            if (uUsed != 0)
                Put(pManager->GetIndexBytes(i), uUsed);
        }
    }

    if (m_bKeptFrameValid && Bytes == m_KeptFrameBytes)
        return true;
    m_KeptFrameBytes.swap(Bytes);
    m_bKeptFrameValid = true;
    return false;
}

void CGLRenderer::Present()
{
    if (!m_bDeviceCreated)
        return;
    FlushDraws();
    if (m_bReplayPending)
        m_pContext->PresentUnchanged();
    else
        m_pContext->Present();
    if (m_bResetPending || m_bDeviceLost)
    {
        // The buffers the frame's batches name are gone: it cannot be replayed.
        Reset();
        m_bKeptFrameValid = false;
        m_bReplayPending = false;
    }
}

bool CGLRenderer::IsFrameDue() const
{
    return !m_bDeviceCreated || !m_pContext || m_pContext->IsFrameDue();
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
    m_uAttributeBuffer = 0;
}

void CGLRenderer::SetStreamSource(CVertexBuffer* _pBuffer, uint32_t /*_uOffset*/, uint32_t _uStride)
{
    FlushDraws();
    m_pVertexBuffer = Base::DynamicCast<CGLVertexBuffer>(_pBuffer, true);
    m_uStride = _uStride;
    m_uAttributeBuffer = 0;
}

void CGLRenderer::SetIndices(CIndexBuffer* _pBuffer)
{
    CGLIndexBuffer* pBuffer = Base::DynamicCast<CGLIndexBuffer>(_pBuffer, true);
    FlushDraws();
    // Bound by the draws that use it.
    m_pIndexBuffer = pBuffer;
    m_uIndexBufferName = pBuffer ? pBuffer->GetName() : 0;
}

void CGLRenderer::UseAttributes(uint32_t _uBuffer, bool _bLayers)
{
    if (m_uAttributeBuffer == _uBuffer)
        return;
    m_uAttributeBuffer = _uBuffer;
    glBindBuffer(GL_ARRAY_BUFFER, _uBuffer);
    for (GLuint uLocation = 0; uLocation < LocationCount; ++uLocation)
        glDisableVertexAttribArray(uLocation);
    // Absent colour: the constant white diffuse; absent UV: (0, 0).
    glVertexAttrib4f(ColorLocation, 1.0f, 1.0f, 1.0f, 1.0f);
    glVertexAttrib2f(UVLocation, 0.0f, 0.0f);
    // The layer follows each vertex (a float after it), or is the constant
    // set before the draw.
    const GLsizei iStride = GLsizei(m_uStride + (_bLayers ? 4 : 0));
    if (_bLayers)
    {
        glEnableVertexAttribArray(LayerLocation);
        glVertexAttribPointer(LayerLocation, 1, GL_FLOAT, GL_FALSE, iStride,
                              reinterpret_cast<const void*>(uintptr_t(m_uStride)));
    }
    else
        glDisableVertexAttribArray(LayerLocation);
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
    if (UsesVertexShaders() && UsesPixelShaders() && m_pVertexStage && m_pPixelStage)
    {
        // The bound stages draw through the program pipeline, one batch at a
        // time; the emulation's program is made current again by the next draw.
        FlushDraws();
        UploadSources();
        UseAttributes(m_pVertexBuffer->GetName(), false);
        BindElementBuffer(m_uIndexBufferName);
        glUseProgram(0);
        m_uCurrentProgram = NoProgram;
        SetBlending(true);
        glBindProgramPipeline(m_uPipeline);
        glDrawElementsBaseVertex(eMode, GLsizei(_uIndexCount), GL_UNSIGNED_INT,
                                 reinterpret_cast<const void*>(uintptr_t(_uFirstIndex) * 4), _iFirstVertex);
        glBindProgramPipeline(0);
        m_bViewportClearOnly = false;
        return;
    }
    const bool bQuad = IsQuad(_uPrimitiveType, _uFirstIndex, _uIndexCount);
    if (bQuad && m_uTextureQuads != ~0u && ++m_uTextureQuads > LayeredQuadsMost && m_bLayered)
        BindOwnTexture();
    if (!ApplyProgramState())
        return;
    if (bQuad)
    {
        // A quad right after the run's last one joins the run.
        if (m_uQuadRunLength > 0 &&
            int64_t(_iFirstVertex) == int64_t(m_iQuadRunFirstVertex) + 4 * int64_t(m_uQuadRunLength))
        {
            ++m_uQuadRunLength;
            m_QuadRunLayers.push_back(m_fLayer);
            return;
        }
        FlushDraws();
        m_iQuadRunFirstVertex = _iFirstVertex;
        m_uQuadRunLength = 1;
        // The run's state, as it draws (the next material may be set before the run is sent).
        m_bQuadRunOpaqueTexture = !m_bAdditiveBlend && !m_bLayered && m_bHasTexture && m_pTexture &&
                                  m_pTexture->GetSurface() &&
                                  m_pTexture->GetSurface()->GetFormat() == PixelFormat::RGB24;
        m_bQuadRunAlphaModulate = m_bAlphaModulate;
        m_QuadRunLayers.assign(1, m_fLayer);
        return;
    }
    // Consecutive draws with nothing changed between them go to the device as
    // one multi-draw: still one primitive run per batch, but one call.
    if (m_uQuadRunLength > 0 || (!m_PendingCounts.empty() && m_ePendingMode != eMode))
        FlushDraws();
    m_ePendingMode = eMode;
    m_PendingCounts.push_back(GLsizei(_uIndexCount));
    m_PendingOffsets.push_back(reinterpret_cast<const void*>(uintptr_t(_uFirstIndex) * 4));
    m_PendingBaseVertices.push_back(_iFirstVertex);
}

bool CGLRenderer::IsQuad(uint32_t _uPrimitiveType, uint32_t _uFirstIndex, uint32_t _uIndexCount) const
{
    static constexpr uint32_t QuadIndices[4] = {0, 1, 2, 3};
    if (_uPrimitiveType != PrimitiveType::TriangleStrip || _uIndexCount != 4 || !m_pIndexBuffer)
        return false;
    const uint64_t uOffset = uint64_t(_uFirstIndex) * 4;
    return uOffset + sizeof(QuadIndices) <= m_pIndexBuffer->GetSize() &&
           std::memcmp(m_pIndexBuffer->GetBytes() + uOffset, QuadIndices, sizeof(QuadIndices)) == 0;
}

void CGLRenderer::BindElementBuffer(uint32_t _uName)
{
    if (m_uBoundElementBuffer == _uName)
        return;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _uName);
    m_uBoundElementBuffer = _uName;
}

void CGLRenderer::DrawQuadRun()
{
    const uint32_t uQuads = m_uQuadRunLength;
    const uint32_t uStride = m_uStride;
    m_uQuadRunLength = 0;

    const uint64_t uSource = uint64_t(m_iQuadRunFirstVertex) * uStride;
    if (uStride == 0 || m_iQuadRunFirstVertex < 0 ||
        uSource + uint64_t(uQuads) * 4 * uStride > m_pVertexBuffer->GetSize())
        return;
    // The quads as a list of triangles without indices, each quad's strip
    // (0, 1, 2, 3) as the same two triangles (0, 1, 2) and (2, 1, 3): a
    // software rasteriser sets up such rectangles much faster. Each vertex is
    // followed by its quad's texture layer. Frames take turns at the two
    // halves of the buffer, and a frame starts on its half once the device is
    // done with the frame that wrote there before (BeginExpandFrame), so
    // nothing a draw still reads is overwritten and the buffer keeps its
    // storage. A frame that needs more than its half takes new storage, large
    // enough.
    const uint32_t uTargetStride = uStride + 4;
    const uint32_t uBytes = uQuads * 6 * uTargetStride;
    uint32_t uOffset = RoundUp(m_uExpandUsed, uTargetStride);
    if (m_uExpandBuffer == 0)
    {
        GLuint uName = 0;
        glGenBuffers(1, &uName);
        m_uExpandBuffer = uName;
    }
    glBindBuffer(GL_ARRAY_BUFFER, m_uExpandBuffer);
    if (uint64_t(uOffset) + uBytes > m_uExpandEnd)
    {
        const uint64_t uWanted =
            std::max({uint64_t(m_uExpandCapacity) * 2, uint64_t(ExpandMinimum), uint64_t(uBytes) * 2});
        if (uWanted > 0x7FFFFFFFu)
            return;
        m_uExpandCapacity = uint32_t(uWanted);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_uExpandCapacity), nullptr, GL_STREAM_DRAW);
        // The new storage is nobody's yet.
        DropExpandFences();
        m_uExpandHalf = 0;
        m_uExpandEnd = m_uExpandCapacity / 2;
        uOffset = 0;
    }
    uint8_t* pTarget = static_cast<uint8_t*>(
        glMapBufferRange(GL_ARRAY_BUFFER, GLintptr(uOffset), GLsizeiptr(uBytes),
                         GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT));
    if (!pTarget)
        return;
    const uint8_t* pQuad = m_pVertexBuffer->GetBytes() + uSource;
    for (uint32_t i = 0; i < uQuads; ++i, pQuad += 4 * uStride)
    {
        const float fLayer = m_QuadRunLayers[i];
        for (const uint32_t uCorner : {0u, 1u, 2u, 2u, 1u, 3u})
        {
            std::memcpy(pTarget, pQuad + uCorner * uStride, uStride);
            std::memcpy(pTarget + uStride, &fLayer, 4);
            pTarget += uTargetStride;
        }
    }
    glUnmapBuffer(GL_ARRAY_BUFFER);
    m_uExpandUsed = uOffset + uBytes;
    UseAttributes(m_uExpandBuffer, true);
    SetBlending(!IsOpaqueRun(m_pVertexBuffer->GetBytes() + uSource, uQuads * 4));
    glDrawArrays(GL_TRIANGLES, GLint(uOffset / uTargetStride), GLsizei(uQuads * 6));

    m_bViewportClearOnly = false;
}

bool CGLRenderer::IsOpaqueRun(const uint8_t* _pVertices, uint32_t _uVertexCount) const
{
    if (!m_bQuadRunOpaqueTexture)
        return false;
    if (!m_bQuadRunAlphaModulate)
        return true;
    for (const CVertexElement& Element : m_pDeclaration->GetElements())
    {
        if (Element.m_uUsage != VertexElementUsage::Color)
            continue;
        if (Element.m_uType != VertexElementType::Color)
            return false;
        // The packed colour's bytes are B, G, R, A.
        for (uint32_t i = 0; i < _uVertexCount; ++i)
            if (_pVertices[size_t(i) * m_uStride + Element.m_uOffset + 3] != 0xFF)
                return false;
    }
    return true; // no colour: the constant white
}

void CGLRenderer::SetBlending(bool _bOn)
{
    if (m_bBlending == _bOn)
        return;
    m_bBlending = _bOn;
    if (_bOn)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
}

void CGLRenderer::UploadSources()
{
    m_pVertexBuffer->Upload();
    if (m_pIndexBuffer)
        m_pIndexBuffer->Upload();
}

void CGLRenderer::BeginExpandFrame()
{
    m_uExpandHalf ^= 1u;
    const uint32_t uHalf = m_uExpandCapacity / 2;
    m_uExpandUsed = m_uExpandHalf * uHalf;
    m_uExpandEnd = m_uExpandUsed + uHalf;
    if (GLsync pFence = static_cast<GLsync>(m_ExpandFences[m_uExpandHalf]))
    {
        glClientWaitSync(pFence, GL_SYNC_FLUSH_COMMANDS_BIT, ExpandWait);
        glDeleteSync(pFence);
        m_ExpandFences[m_uExpandHalf] = nullptr;
    }
}

void CGLRenderer::EndExpandFrame()
{
    // Only a half written to this frame waits for its draws.
    if (m_uExpandUsed == m_uExpandHalf * (m_uExpandCapacity / 2))
        return;
    if (m_ExpandFences[m_uExpandHalf])
        glDeleteSync(static_cast<GLsync>(m_ExpandFences[m_uExpandHalf]));
    m_ExpandFences[m_uExpandHalf] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

void CGLRenderer::DropExpandFences()
{
    for (void*& pFence : m_ExpandFences)
    {
        if (pFence)
            glDeleteSync(static_cast<GLsync>(pFence));
        pFence = nullptr;
    }
}

void CGLRenderer::FlushDraws()
{
    // Only one kind of draw is queued at a time.
    if (m_uQuadRunLength > 0)
    {
        DrawQuadRun();
        return;
    }
    if (m_PendingCounts.empty())
        return;
    UploadSources();
    UseAttributes(m_pVertexBuffer->GetName(), false);
    BindElementBuffer(m_uIndexBufferName);
    glVertexAttrib1f(LayerLocation, m_fLayer);
    SetBlending(true);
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
    m_bViewportClearOnly = false;
}

void CGLRenderer::ForgetBindings()
{
    m_uCurrentProgram = NoProgram;
    m_uBoundTexture = ~0u;
    m_uBoundArray = ~0u;
    m_pTexture = nullptr;
    m_uTextureQuads = ~0u;
    m_uBoundElementBuffer = ~0u;
    m_uAttributeBuffer = 0;
}

bool CGLRenderer::ApplyProgramState()
{
    const bool bPlain = m_bHasTexture && m_iMode == ModeModulate && m_bAlphaModulate;
    const uint32_t uWanted = m_bLayered ? (bPlain ? PlainLayeredProgram : GeneralLayeredProgram)
                                        : (bPlain ? PlainProgram : GeneralProgram);
    if (!EnsureProgram(uWanted))
        return false;
    SProgram& Program = m_Programs[uWanted];
    const bool bMatrix =
        !Program.m_bMatrixSet || std::memcmp(Program.m_Matrix.GetData(), m_Matrix.GetData(), 64) != 0;
    const bool bPixelOffset = !Program.m_bPixelOffsetSet || Program.m_PixelOffset[0] != m_PixelOffset[0] ||
                              Program.m_PixelOffset[1] != m_PixelOffset[1];
    const int iHasTexture = m_bHasTexture ? 1 : 0;
    const int iAlphaModulate = m_bAlphaModulate ? 1 : 0;
    const bool bSwitches = !bPlain && (Program.m_iMode != m_iMode || Program.m_iHasTexture != iHasTexture ||
                                       Program.m_iAlphaModulate != iAlphaModulate);
    if (uWanted == m_uCurrentProgram && !bMatrix && !bPixelOffset && !bSwitches)
        return true;
    FlushDraws();
    if (uWanted != m_uCurrentProgram)
    {
        glUseProgram(Program.m_uName);
        m_uCurrentProgram = uWanted;
    }
    if (bMatrix)
    {
        // Row-major for row vectors, uploaded as is: GLSL's column-vector
        // product with the transposed matrix is the same transformation.
        glUniformMatrix4fv(Program.m_iMVPLocation, 1, GL_FALSE, m_Matrix.GetData());
        Program.m_Matrix = m_Matrix;
        Program.m_bMatrixSet = true;
    }
    if (bPixelOffset)
    {
        glUniform2f(Program.m_iPixelOffsetLocation, m_PixelOffset[0], m_PixelOffset[1]);
        Program.m_PixelOffset[0] = m_PixelOffset[0];
        Program.m_PixelOffset[1] = m_PixelOffset[1];
        Program.m_bPixelOffsetSet = true;
    }
    if (bSwitches)
    {
        SetUniform(Program.m_iModeLocation, Program.m_iMode, m_iMode);
        SetUniform(Program.m_iHasTextureLocation, Program.m_iHasTexture, iHasTexture);
        SetUniform(Program.m_iAlphaModulateLocation, Program.m_iAlphaModulate, iAlphaModulate);
    }
    return true;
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
    // Sent with the next draw's program (ApplyProgramState).
    m_Matrix = _Matrix;
}

void CGLRenderer::SetMaterial(CMaterial* _pMaterial, const uint32_t* _pFlags)
{
    const uint32_t uFlags = _pFlags ? *_pFlags : 0;
    int iMode = ModeModulate;
    const bool bAdditive = _pMaterial && (uFlags & MaterialFlag::Additive) == MaterialFlag::Additive;
    if (bAdditive != m_bAdditiveBlend)
    {
        FlushDraws();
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
    m_iMode = iMode;
    SetTexture(_pMaterial ? _pMaterial->GetTexture().Get() : nullptr, 0);
}

void CGLRenderer::SetTexture(CTexture* _pTexture, uint32_t _uStage)
{
    if (_uStage != 0)
        return;
    CGLTexture* pTexture = Base::DynamicCast<CGLTexture>(_pTexture, true);
    if (pTexture && pTexture == m_pTexture &&
        (m_bLayered ? m_pTexturePool->IsCurrent(*pTexture) : pTexture->IsUploaded()))
        return; // the same texture again: its quads go on counting
    // A small texture set after one that drew only a few quads is drawn by
    // the emulation as a layer of a shared array (the shader stages sample
    // 2D textures): such quads stay in one run whatever their texture. A
    // software rasteriser samples an array more slowly than a 2D texture, so
    // a texture that goes on for more quads is bound as itself again
    // (DrawIndexedPrimitive).
    const bool bFewQuads = m_uTextureQuads <= LayeredQuadsMost;
    m_pTexture = pTexture;
    m_uTextureQuads = 0;
    if (pTexture && bFewQuads && m_pTexturePool && !UsesPixelShaders() && m_pTexturePool->Accepts(*pTexture))
    {
        if (!m_pTexturePool->IsCurrent(*pTexture))
        {
            // Its pixels go up (the array may be made anew) after what is queued.
            FlushDraws();
            m_uBoundArray = ~0u;
        }
        uint32_t uArray = 0;
        uint32_t uLayer = 0;
        m_pTexturePool->Place(*pTexture, uArray, uLayer);
        if (uArray != m_uBoundArray)
        {
            FlushDraws();
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D_ARRAY, uArray);
            m_uBoundArray = uArray;
        }
        // Other draws than runs of quads take the layer as a constant.
        if (float(uLayer) != m_fLayer && !m_PendingCounts.empty())
            FlushDraws();
        m_fLayer = float(uLayer);
        m_bLayered = true;
        m_bHasTexture = true;
        return;
    }
    BindOwnTexture();
}

void CGLRenderer::BindOwnTexture()
{
    CGLTexture* pTexture = m_pTexture;
    m_bLayered = false;
    // Bound already (and its pixels uploaded): nothing to do.
    if (pTexture ? pTexture->IsUploaded() && pTexture->GetName() == m_uBoundTexture : m_uBoundTexture == 0)
    {
        m_bHasTexture = pTexture != nullptr;
        return;
    }
    FlushDraws();
    const bool bBound = pTexture && pTexture->Bind();
    if (!bBound)
    {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    m_uBoundTexture = bBound ? pTexture->GetName() : 0;
    m_bHasTexture = bBound;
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
        m_uAttributeBuffer = 0;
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
    if (_pBuffer && _pBuffer == m_pIndexBuffer)
    {
        m_pIndexBuffer = nullptr;
        m_uIndexBufferName = 0;
    }
    // GL unbinds a deleted buffer; its name may come back for another one.
    m_uBoundElementBuffer = ~0u;
    delete _pBuffer;
}

bool CGLRenderer::ReadBackBuffer(Base::CBuffer& _Rgba, uint32_t& _uWidth, uint32_t& _uHeight)
{
    if (!m_bDeviceCreated)
        return false;
    // A skipped frame is drawn now: what the back buffer holds is its clear only.
    if (m_bReplayPending)
    {
        m_bReplayPending = false;
        ForgetBindings();
        ReplayBatches();
    }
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
