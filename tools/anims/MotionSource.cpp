/*
 * Reads motions written as text and turns them into clips. CMotionSource cuts the text into lines,
 * and CReader checks each one and stores it as parsed formulas in a shared block, so that most
 * mistakes surface with file and line before anything is sampled. MakeClip wraps a block in a
 * frame function; for each sample that function builds a CMoment, which runs the block's lines in
 * order against the frame. The order matters in both stages: a value has to be set above the line
 * that reads it.
 */
#include "tools/anims/MotionSource.h"

#include "tools/anims/AnimationBuilder.h"
#include "tools/anims/MotionPrimitives.h"
#include "tools/core/SourcePlace.h"
#include "tools/kinds/KindFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace Tools::Kinds
{
namespace
{
// CMoment's Get and Set spell these names out again and treat whatever is left as "sy", so a
// channel added here alone would read and write the y scale.
const char* const Channels[] = {"x", "y", "deg", "sx", "sy", "colour"};

bool IsChannel(const std::string& _strChannel)
{
    return std::find(std::begin(Channels), std::end(Channels), _strChannel) != std::end(Channels);
}

// The names every formula may read: the phase, the time, the recoil.
bool IsGiven(const std::string& _strName)
{
    return _strName == "u" || _strName == "t" || _strName == "recoilx" || _strName == "recoily";
}

std::string Trim(const std::string& _strText)
{
    // The '\r' matters because Read opens files in binary mode, where Windows line ends keep it.
    const size_t uStart = _strText.find_first_not_of(" \t\r");
    if (uStart == std::string::npos)
        return std::string();
    return _strText.substr(uStart, _strText.find_last_not_of(" \t\r") + 1 - uStart);
}

std::vector<std::string> Split(const std::string& _strText, char _cSeparator)
{
    std::vector<std::string> parts;
    std::string strPart;
    std::istringstream stream(_strText);
    // An empty piece between separators is kept, but one after the last separator is not: "a,,b"
    // gives three parts and "a,b," gives two.
    while (std::getline(stream, strPart, _cSeparator))
        parts.push_back(Trim(strPart));
    return parts;
}

std::vector<std::string> Words(const std::string& _strText)
{
    std::vector<std::string> words;
    std::istringstream stream(_strText);
    for (std::string strWord; stream >> strWord;)
        words.push_back(strWord);
    return words;
}

bool ReadNumber(const std::string& _strText, double& _fValue)
{
    char* pEnd = nullptr;
    // The whole text has to be consumed, so "1.5s" is refused. _fValue is written even then, with
    // whatever number the text started with, or 0.
    _fValue = std::strtod(_strText.c_str(), &pEnd);
    return !_strText.empty() && pEnd == _strText.c_str() + _strText.size();
}

// The arguments of "Name(a, b)" split at the commas outside parentheses.
std::vector<std::string> Arguments(const std::string& _strInside)
{
    std::vector<std::string> arguments;
    int iDepth = 0;
    std::string strArgument;
    for (const char c : _strInside)
    {
        // Depth keeps the commas of nested calls: "u, F(1, 2)" gives "u" and "F(1, 2)".
        iDepth += c == '(' ? 1 : c == ')' ? -1 : 0;
        if (c == ',' && iDepth == 0)
        {
            arguments.push_back(Trim(strArgument));
            strArgument.clear();
        }
        else
            strArgument += c;
    }
    // Nothing between the parentheses means no arguments, but after a comma an empty last one
    // still counts: "u," gives two, the second of them empty.
    if (!Trim(strArgument).empty() || !arguments.empty())
        arguments.push_back(Trim(strArgument));
    return arguments;
}

// The '=' that sets a value, or npos (a comparison's "<=" or ">=" does not).
size_t AssignmentAt(const std::string& _strLine)
{
    // An '=' behind the first '(' belongs to an argument, so such a line is left to be read as a
    // primitive call. In "a = (u + 1)" the '=' comes before the parenthesis and is the one
    // returned.
    for (size_t i = 0; i < _strLine.size(); ++i)
        if (_strLine[i] == '=' && (i == 0 || (_strLine[i - 1] != '<' && _strLine[i - 1] != '>')))
            return _strLine.find('(') < i ? std::string::npos : i;
    return std::string::npos;
}

// Reads one block at a time; every fault names the file and line.
class CReader
{
public:
    CReader(const std::string& _strName) : m_strName(_strName) {}

    bool Header(const std::string& _strLine, int _iLine, SMotionBlock& _Block)
    {
        // The header is split at blanks, so lists of kinds or motions are written without any:
        // "Bomb,Mine Idle,Walk 1".
        const std::vector<std::string> words = Words(_strLine);
        if (words.size() != 3)
            return Fault(_iLine, "a block starts with its kinds, its motions and its seconds (\"Bomb Idle 1\")");
        _Block.m_strFile = m_strName;
        _Block.m_iLine = _iLine;
        // For "*" the list stays empty, which IsFor takes as every kind.
        if (words[0] != "*")
            _Block.m_Kinds = Split(words[0], ',');
        _Block.m_Motions = Split(words[1], ',');
        // A "shot" block has no length of its own; MakeClip takes it from the givens.
        _Block.m_bShotLength = words[2] == "shot";
        if (!_Block.m_bShotLength && (!ReadNumber(words[2], _Block.m_fSeconds) || _Block.m_fSeconds <= 0.0))
            return Fault(_iLine, "the length " + words[2] + " is not a number of seconds above 0 nor \"shot\"");
        // Values belong to one block, so a formula cannot read one set in the block before.
        m_Values.clear();
        return true;
    }

    bool Line(const std::string& _strLine, int _iLine, SMotionBlock& _Block)
    {
        // Expects a trimmed line that is not empty, as words[0] is read at once; Parse skips the
        // empty ones.
        const std::vector<std::string> words = Words(_strLine);
        // The message words and "stop" are tested before any '=' is looked for, so "sound = 1" is
        // read as a message and not as a value named sound.
        if (words[0] == "sound" || words[0] == "effect" || words[0] == "event")
            return Message(words, _iLine, _Block);
        if (words[0] == "stop")
            return Stop(_strLine, _iLine, _Block);
        const size_t uEquals = AssignmentAt(_strLine);
        if (uEquals == std::string::npos)
            return Primitive(_strLine, _iLine, _Block);
        SMotionLine line;
        line.m_iLine = _iLine;
        const std::string strTarget = Trim(_strLine.substr(0, uEquals));
        // "LegL.deg" splits into target "LegL" and channel "deg"; without a dot the whole text
        // names a value of the block.
        const size_t uDot = strTarget.find('.');
        line.m_eType = uDot == std::string::npos ? SMotionLine::EType::Value : SMotionLine::EType::Channel;
        line.m_strTarget = strTarget.substr(0, uDot);
        if (uDot != std::string::npos)
            line.m_strChannel = strTarget.substr(uDot + 1);
        if (line.m_strTarget.empty() || line.m_strTarget.find_first_of(" \t") != std::string::npos)
            return Fault(_iLine, "'" + strTarget + "' is no name to set");
        // CMoment::Get answers the given names before it looks at the block's values, so a value
        // of that name could be set but never read.
        if (line.m_eType == SMotionLine::EType::Value && IsGiven(line.m_strTarget))
            return Fault(_iLine, "'" + line.m_strTarget + "' is given, not set");
        if (line.m_eType == SMotionLine::EType::Channel && !IsChannel(line.m_strChannel))
            return Fault(_iLine, "no channel '" + line.m_strChannel + "' (x, y, deg, sx, sy or colour)");
        // The formula is checked before its target joins m_Values, so "a = a + 1" is a fault
        // unless an earlier line has set a.
        if (!AddFormula(_strLine.substr(uEquals + 1), _iLine, line))
            return false;
        if (line.m_eType == SMotionLine::EType::Value)
            m_Values.push_back(line.m_strTarget);
        _Block.m_Lines.push_back(std::move(line));
        return true;
    }

    bool Fault(int _iLine, const std::string& _strFault)
    {
        // Returns false in every case, so that a caller can record the fault and leave in one
        // statement.
        m_strError = SourceText(SSourcePlace{m_strName, _iLine}) + ": " + _strFault;
        return false;
    }
    const std::string& GetError() const { return m_strError; }

private:
    // Takes the words by value because an event's are rewritten: "event length - 0.1" becomes the
    // two words "event" and "length - 0.1", which the code below then treats like any other time.
    bool Message(std::vector<std::string> _Words, int _iLine, SMotionBlock& _Block)
    {
        // An event's time is the rest of its line.
        for (size_t i = 2; _Words[0] == "event" && i < _Words.size(); ++i)
            _Words[1] += " " + _Words[i];
        if (_Words[0] == "event" && _Words.size() > 2)
            _Words.resize(2);
        SMessage message;
        // 0 stands for an effect, the one message with two valid counts: 3 words, or 4 with a
        // layer.
        const size_t uWords = _Words[0] == "event" ? 2 : _Words[0] == "sound" ? 3 : 0;
        if ((uWords && _Words.size() != uWords) || (!uWords && _Words.size() != 3 && _Words.size() != 4))
            return Fault(_iLine, "a message is \"sound <s> <sound>\", \"effect <s> <effect> [layer]\" or "
                                 "\"event <s>\"");
        std::shared_ptr<CFormula> pTime;
        // A plain number is checked against the block's length right here, though in a "shot"
        // block only for being negative, as the length is not known yet. A formula gets no range
        // check; MakeClip works it out, and SaveClip clamps the tick to the clip.
        if (!ReadNumber(_Words[1], message.m_fTime))
        {
            pTime = std::make_shared<CFormula>();
            std::string strError;
            if (!pTime->Parse(_Words[1], strError))
                return Fault(_iLine, strError + " in the time '" + _Words[1] + "'");
            // CLength answers any name with the clip's length, so another name let through here
            // would silently read as that length.
            for (const std::string& strName : pTime->GetNames())
                if (strName != "length")
                    return Fault(_iLine, "a message's time reads only \"length\", not " + strName);
        }
        else if (message.m_fTime < 0.0 || (!_Block.m_bShotLength && message.m_fTime >= _Block.m_fSeconds))
            return Fault(_iLine, "the time " + _Words[1] + " is not within the block's " +
                                     std::to_string(_Block.m_fSeconds) + " s");
        if (_Words[0] == "sound")
            message = SMessage{message.m_fTime, "PlaySound", {"Data/Sounds/" + _Words[2] + ".wav"}};
        else if (_Words[0] == "effect")
        {
            message = SMessage{message.m_fTime, "PlayVunVfx", {EffectFile(_Words[2])}};
            if (_Words.size() == 4)
                message.m_Params.push_back(_Words[3]);
        }
        else
            message.m_strType = "DoEvent";
        // The three lists run in parallel and share an index. MakeClip reads m_MessageTimes[i] for
        // message i, so each message adds an entry to all three, a null one when its time is a
        // plain number.
        _Block.m_Messages.push_back(std::move(message));
        _Block.m_MessageTimes.push_back(std::move(pTime));
        _Block.m_MessageLines.push_back(_iLine);
        return true;
    }

    bool Stop(const std::string& _strLine, int _iLine, SMotionBlock& _Block)
    {
        const std::vector<std::string> words = Words(_strLine);
        if (words.size() < 3 || words[1] != "when")
            return Fault(_iLine, "a stop is \"stop when <condition>\"");
        SMotionLine line;
        line.m_eType = SMotionLine::EType::Stop;
        line.m_iLine = _iLine;
        // The first "when" in the line is the keyword, as words 0 and 1 have just been checked;
        // the 4 skips its letters and leaves the condition.
        if (!AddFormula(_strLine.substr(_strLine.find("when") + 4), _iLine, line))
            return false;
        _Block.m_Lines.push_back(std::move(line));
        return true;
    }

    bool Primitive(const std::string& _strLine, int _iLine, SMotionBlock& _Block)
    {
        const size_t uOpen = _strLine.find('(');
        const std::string strName = Trim(_strLine.substr(0, uOpen));
        const SMotionPrimitive* pPrimitive = FindMotionPrimitive(strName);
        // The shape is tested before the looked-up name, so a line that is no call at all gets the
        // general help and not "no motion primitive".
        if (uOpen == std::string::npos || _strLine.back() != ')')
            return Fault(_iLine, "a line sets a value (\"name = ...\", \"Part.channel = ...\"), calls a "
                                 "primitive (\"Shake(u, 1.5)\") or is a message");
        if (!pPrimitive)
            return Fault(_iLine, "no motion primitive " + strName);
        SMotionLine line;
        line.m_eType = SMotionLine::EType::Primitive;
        line.m_iLine = _iLine;
        line.m_strTarget = strName;
        // Drops the name with its '(' and the closing ')': "Shake(u, 1.5)" has 13 characters and
        // its '(' at 5, so 13 - 5 - 2 = 6 characters remain, "u, 1.5".
        const std::vector<std::string> arguments =
            Arguments(_strLine.substr(uOpen + 1, _strLine.size() - uOpen - 2));
        // The primitive indexes its arguments without a check of its own, so this comparison is
        // what keeps those reads within the vector.
        if (arguments.size() != pPrimitive->m_uArguments)
            return Fault(_iLine, strName + " takes " + std::to_string(pPrimitive->m_uArguments) + " values");
        // The formulas are stored in the order of the arguments, and CMoment::Do passes their
        // results on in that order.
        for (const std::string& strArgument : arguments)
            if (!AddFormula(strArgument, _iLine, line))
                return false;
        _Block.m_Lines.push_back(std::move(line));
        return true;
    }

    // Parses the formula and checks the names it reads: u, t, the block's
    // values set above it, a part's channel.
    bool AddFormula(const std::string& _strText, int _iLine, SMotionLine& _Line)
    {
        auto pFormula = std::make_shared<CFormula>();
        std::string strError;
        if (!pFormula->Parse(_strText, strError))
            return Fault(_iLine, strError + " in '" + Trim(_strText) + "'");
        for (const std::string& strName : pFormula->GetNames())
        {
            const size_t uDot = strName.find('.');
            // Only the channel behind the dot is checked. The reader knows no skin, so the part's
            // name is taken as it stands; GetParts lists such names together with their lines.
            if (uDot != std::string::npos && !IsChannel(strName.substr(uDot + 1)))
                return Fault(_iLine, "no channel '" + strName.substr(uDot + 1) + "' in " + strName);
            if (uDot == std::string::npos && !IsGiven(strName) &&
                std::find(m_Values.begin(), m_Values.end(), strName) == m_Values.end())
                return Fault(_iLine, "'" + strName + "' is not set above (u, t, or a value of the block)");
        }
        _Line.m_Formulas.push_back(std::move(pFormula));
        return true;
    }

    std::string m_strName;
    // The names set so far in the current block, which AddFormula searches. Header empties it and
    // Line extends it.
    std::vector<std::string> m_Values;
    std::string m_strError;
};

// A sampled moment of a block: u, t, its values and the frame's channels.
class CMoment : public IFormulaScope
{
public:
    CMoment(double _fTime, double _fPhase, const SClipGivens& _Givens, SFrame& _Frame)
        : m_fTime(_fTime), m_fPhase(_fPhase), m_Givens(_Givens), m_Frame(_Frame)
    {
    }

    SFormulaValue Get(const std::string& _strName) const override
    {
        if (_strName == "u")
            return SFormulaValue::Number(m_fPhase);
        if (_strName == "t")
            return SFormulaValue::Number(m_fTime);
        if (_strName == "recoilx" || _strName == "recoily")
            return SFormulaValue::Number(_strName == "recoilx" ? m_Givens.m_fRecoilX : m_Givens.m_fRecoilY);
        const size_t uDot = _strName.find('.');
        // AddFormula has already refused names that no earlier line sets, so the 0 is only a
        // fallback.
        if (uDot == std::string::npos)
        {
            const auto it = m_Values.find(_strName);
            return it != m_Values.end() ? it->second : SFormulaValue::Number(0.0);
        }
        // Reading a part that has no pose yet adds one with the defaults to the frame, so its x
        // reads 0 and its sx reads 1. Channels are relative to the rest and are not positions in
        // the skin.
        const SPartPose& pose = Pose(_strName.substr(0, uDot));
        const std::string strChannel = _strName.substr(uDot + 1);
        if (strChannel == "colour")
            return SFormulaValue::Colour(pose.m_Color.r, pose.m_Color.g, pose.m_Color.b, pose.m_Color.a);
        return SFormulaValue::Number(strChannel == "x"     ? pose.m_fX
                                     : strChannel == "y"   ? pose.m_fY
                                     : strChannel == "deg" ? pose.m_fDegrees
                                     : strChannel == "sx"  ? pose.m_fScaleX
                                                           : pose.m_fScaleY);
    }

    // False when the line stops the frame.
    bool Do(const SMotionLine& _Line)
    {
        // A condition of 0 lets the frame go on. Any other value ends it, and what the lines above
        // have written stays in the frame.
        if (_Line.m_eType == SMotionLine::EType::Stop)
            return Evaluate(_Line, 0).m_Values[0] == 0.0;
        // The whole value is kept, so a block value can hold a colour as well as a number.
        if (_Line.m_eType == SMotionLine::EType::Value)
            m_Values[_Line.m_strTarget] = Evaluate(_Line, 0);
        else if (_Line.m_eType == SMotionLine::EType::Channel)
            Set(Pose(_Line.m_strTarget), _Line.m_strChannel, Evaluate(_Line, 0));
        else
        {
            // A primitive takes plain numbers, so only the first component of each result is
            // passed on.
            std::vector<double> arguments;
            for (size_t i = 0; i < _Line.m_Formulas.size(); ++i)
                arguments.push_back(Evaluate(_Line, i).m_Values[0]);
            // The lookup is not tested for null because CReader stores a primitive line only after
            // finding its name in the same table.
            FindMotionPrimitive(_Line.m_strTarget)->m_pApply(arguments, m_Frame);
        }
        return true;
    }

private:
    // The line's formula; a value that is no finite number marks the frame
    // with the line.
    SFormulaValue Evaluate(const SMotionLine& _Line, size_t _uFormula)
    {
        const SFormulaValue value = _Line.m_Formulas[_uFormula]->Evaluate(*this);
        // Only the first fault of a frame is recorded, as later ones often follow from it. The
        // lines go on running, and SaveClip gives up once the frame function has returned.
        for (int i = 0; i < value.m_iSize; ++i)
            if (!std::isfinite(value.m_Values[i]) && m_Frame.m_iFaultLine == 0)
                m_Frame.m_iFaultLine = _Line.m_iLine;
        return value;
    }

    // Const, yet it hands out a pose that can be changed, because m_Frame is a reference; this
    // lets Get use it too. A part's pose stays valid while a formula adds other parts, since
    // std::map does not move its elements.
    SPartPose& Pose(const std::string& _strTarget) const
    {
        return _strTarget == "Figure" ? m_Frame.m_Figure : m_Frame[_strTarget];
    }

    static void Set(SPartPose& _Pose, const std::string& _strChannel, const SFormulaValue& _Value)
    {
        // Every channel but the colour takes the first component alone; a colour reads all four.
        const float fValue = float(_Value.m_Values[0]);
        if (_strChannel == "colour")
            _Pose.m_Color = Maths::CColor(float(_Value.m_Values[0]), float(_Value.m_Values[1]),
                                          float(_Value.m_Values[2]), float(_Value.m_Values[3]));
        else if (_strChannel == "x")
            _Pose.m_fX = fValue;
        else if (_strChannel == "y")
            _Pose.m_fY = fValue;
        else if (_strChannel == "deg")
            _Pose.m_fDegrees = fValue;
        else if (_strChannel == "sx")
            _Pose.m_fScaleX = fValue;
        else
            _Pose.m_fScaleY = fValue;
    }

    double m_fTime;
    double m_fPhase;
    SClipGivens m_Givens;
    // Refers to the caller's frame, so a moment must not outlive the sample it was made for.
    SFrame& m_Frame;
    // Starts empty at every sample, so a value cannot carry anything over from one sample to the
    // next.
    std::map<std::string, SFormulaValue> m_Values;
};
// The scope of a message's time.
class CLength : public IFormulaScope
{
public:
    explicit CLength(double _fSeconds) : m_fSeconds(_fSeconds) {}
    SFormulaValue Get(const std::string&) const override { return SFormulaValue::Number(m_fSeconds); }

private:
    double m_fSeconds;
};
} // namespace

bool SMotionBlock::IsFor(const std::string& _strKind, const std::string& _strMotion) const
{
    // No kinds means every kind, but no motions means no match at all.
    return (m_Kinds.empty() || std::find(m_Kinds.begin(), m_Kinds.end(), _strKind) != m_Kinds.end()) &&
           std::find(m_Motions.begin(), m_Motions.end(), _strMotion) != m_Motions.end();
}

std::vector<std::pair<std::string, int>> SMotionBlock::GetParts() const
{
    std::vector<std::pair<std::string, int>> parts;
    // Keeps the first line that names a part, in order of appearance, so a complaint about an
    // unknown part can point there. "Figure" is left out because it is the whole figure and not a
    // joint.
    const auto add = [&parts](const std::string& _strPart, int _iLine)
    {
        const bool bKnown = std::any_of(parts.begin(), parts.end(), [&](const auto& _Part)
                                        { return _Part.first == _strPart; });
        if (_strPart != "Figure" && !bKnown)
            parts.emplace_back(_strPart, _iLine);
    };
    // Collects parts that are written and parts that are only read. Those a primitive moves by
    // itself, such as the legs in Walk, do not show up here.
    for (const SMotionLine& line : m_Lines)
    {
        if (line.m_eType == SMotionLine::EType::Channel)
            add(line.m_strTarget, line.m_iLine);
        for (const auto& pFormula : line.m_Formulas)
            for (const std::string& strName : pFormula->GetNames())
                if (strName.find('.') != std::string::npos)
                    add(strName.substr(0, strName.find('.')), line.m_iLine);
    }
    return parts;
}

bool CMotionSource::Read(const std::filesystem::path& _Path, const std::string& _strName, std::string& _strError)
{
    std::ifstream file(_Path, std::ios::binary);
    if (!file)
    {
        _strError = SourceText(SSourcePlace{_strName, 0}) + ": cannot be read";
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    return Parse(text.str(), _strName, _strError);
}

bool CMotionSource::Parse(const std::string& _strText, const std::string& _strName, std::string& _strError)
{
    m_Blocks.clear();
    CReader reader(_strName);
    std::shared_ptr<SMotionBlock> pBlock;
    std::istringstream stream(_strText);
    int iLine = 0;
    for (std::string strLine; std::getline(stream, strLine);)
    {
        ++iLine;
        // Cuts the comment before trimming, so a line holding nothing but a comment counts as
        // empty. A '#' starts a comment wherever it stands, even inside a formula.
        const std::string strText = Trim(strLine.substr(0, strLine.find('#')));
        if (strText.empty())
            continue;
        bool bRead = true;
        // Indentation alone tells a header from a line of its block, so the raw line is tested and
        // not the trimmed one. It has at least one character here, because the empty ones were
        // skipped above.
        if (strLine[0] != ' ' && strLine[0] != '\t')
        {
            pBlock = std::make_shared<SMotionBlock>();
            m_Blocks.push_back(pBlock);
            bRead = reader.Header(strText, iLine, *pBlock);
        }
        else
            bRead = pBlock ? reader.Line(strText, iLine, *pBlock)
                           : reader.Fault(iLine, "an indented line before the first block");
        // The first fault ends the reading and drops every block, including the one just begun, so
        // a source is held either whole or not at all.
        if (!bRead)
        {
            _strError = reader.GetError();
            m_Blocks.clear();
            return false;
        }
    }
    return true;
}

std::shared_ptr<const SMotionBlock> CMotionSource::Find(const std::string& _strKind,
                                                        const std::string& _strMotion) const
{
    // The first match in file order wins, so a block for one kind has to stand above a "*" block
    // for the same motion.
    for (const auto& pBlock : m_Blocks)
        if (pBlock->IsFor(_strKind, _strMotion))
            return pBlock;
    return nullptr;
}

SClip MakeClip(const std::shared_ptr<const SMotionBlock>& _pBlock, const SClipGivens& _Givens)
{
    // The function holds its own reference to the block and a copy of the givens, so the clip
    // stays usable after the source is parsed again or destroyed. The block must not be null, and
    // Find returns null when nothing matches, so the caller tests that first.
    SClip clip{Ticks(_pBlock->m_bShotLength ? _Givens.m_fShotSeconds : _pBlock->m_fSeconds),
               [_pBlock, _Givens](double _fTime, double _fPhase, SFrame& _Frame)
               {
                   CMoment moment(_fTime, _fPhase, _Givens, _Frame);
                   for (const SMotionLine& line : _pBlock->m_Lines)
                       if (!moment.Do(line))
                           break;
               },
               _pBlock->m_Messages,
               _pBlock->m_strFile,
               _pBlock->m_iLine};
    // Times written as formulas of the length, in seconds of whole ticks.
    CLength length(double(clip.m_iTicks) / Tools::Anim::TicksPerSecond);
    // Changes the clip's own copy of the messages, so the block can serve clips of other lengths.
    // With a length of 0.51 s the clip has 33 ticks, and "length" reads 33 / 64 = 0.515625; in a
    // clip of 1 s, "length - 0.25" gives 0.75 s, which is tick 48.
    for (size_t i = 0; i < clip.m_Messages.size(); ++i)
        if (const auto& pTime = _pBlock->m_MessageTimes[i])
            clip.m_Messages[i].m_fTime = pTime->Evaluate(length).m_Values[0];
    return clip;
}
} // namespace Tools::Kinds
