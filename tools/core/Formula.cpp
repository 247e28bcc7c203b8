/*
 * Turns the text of a formula into a tree of nodes and works out the tree's value. CFormula::Parse
 * hands the text to CParser, which descends from the loosest operator to numbers, names and calls,
 * gathers the names on the way and keeps the first error. CFormula::Evaluate then walks the tree,
 * asking the scope for names and the caller's functions for calls that are not built in. Argument
 * counts are checked while parsing, so evaluation reads children by index without checking again.
 * Without a successful Parse the value is 0.
 */
#include "tools/core/Formula.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace Tools
{
namespace FormulaFunctions
{
constexpr double Pi = 3.14159265358979323846;

// The factors multiply from left to right. Another grouping can round differently and change the
// last bits, which formulas and the C++ sharing these functions must agree on.
double Sin(double _fPhase, double _fCycles)
{
    return std::sin(2.0 * Pi * _fCycles * _fPhase);
}

double Cos(double _fPhase, double _fCycles)
{
    return std::cos(2.0 * Pi * _fCycles * _fPhase);
}

// The clamped share x of the way from _fFrom to _fTo goes through x * x * (3 - 2x), which is flat
// at both ends: Ease(0.25) gives 0.0625 * 2.5 = 0.15625. The two bounds must differ, as their
// difference is the divisor.
double Ease(double _fValue, double _fFrom, double _fTo)
{
    const double x = std::clamp((_fValue - _fFrom) / (_fTo - _fFrom), 0.0, 1.0);
    return x * x * (3.0 - 2.0 * x);
}

double Lerp(double _fA, double _fB, double _fT)
{
    return _fA + (_fB - _fA) * _fT;
}

// A straight rise, then an eased fall. With the peak at 0.15, phase 0.075 gives 0.5, and phase
// 0.575, halfway from 0.15 to 1, gives 1 - 0.5 = 0.5.
double Kick(double _fPhase, double _fPeak)
{
    return _fPhase < _fPeak ? _fPhase / _fPeak : 1.0 - Ease(_fPhase, _fPeak, 1.0);
}

// The rise ends at 1 + _fOvershoot, where the second piece starts, so the two meet without a jump.
// With 0.12, phase 0.3 gives 0.5 * 1.12 = 0.56, phase 0.6 gives 1.12 and phase 0.8 gives 1.12 -
// 0.06 = 1.06.
double GrowIn(double _fPhase, double _fOvershoot)
{
    return _fPhase < 0.6 ? Ease(_fPhase, 0.0, 0.6) * (1.0 + _fOvershoot)
                         : 1.0 + _fOvershoot - _fOvershoot * Ease(_fPhase, 0.6, 1.0);
}
} // namespace FormulaFunctions

SFormulaValue SFormulaValue::Number(double _fValue)
{
    SFormulaValue value;
    value.m_Values[0] = _fValue;
    return value;
}

SFormulaValue SFormulaValue::Colour(double _fR, double _fG, double _fB, double _fA)
{
    SFormulaValue value;
    value.m_iSize = 4;
    const double Components[4] = {_fR, _fG, _fB, _fA};
    // Going through float makes the component equal to one stored in a float colour: 0.1 becomes
    // about 0.10000000149.
    for (int i = 0; i < 4; ++i)
        value.m_Values[i] = double(float(Components[i]));
    return value;
}

SFormulaValue SFormulaValue::Samples(std::vector<float> _Samples)
{
    SFormulaValue value;
    value.m_iSize = 0;
    // Copies of the value share this one constant buffer. m_Values[0] stays 0, so NumberOf reads
    // samples as 0.
    value.m_pSamples = std::make_shared<const std::vector<float>>(std::move(_Samples));
    return value;
}

// One node of the tree, owning its operands. The kind fixes the layout of m_Children: one operand
// for Negate, left and right for Binary, test and two branches for Choice, the arguments in order
// for Call. The evaluator indexes by this layout without testing for null, so the parser must not
// hand out a tree with an empty child.
struct CFormula::SNode
{
    enum class EKind
    {
        Number,
        Name,
        Negate,
        Binary,
        Choice,
        Call,
    };
    EKind m_eKind = EKind::Number;
    double m_fNumber = 0.0;
    // The name read, the operator ("+", "<=", "&&"...) or the function called.
    std::string m_strText;
    std::vector<std::unique_ptr<SNode>> m_Children;
    // The caller's functions, for a call of one of them.
    const IFormulaFunctions* m_pFunctions = nullptr;
};

namespace
{
using SNode = CFormula::SNode;
using EKind = SNode::EKind;
namespace F = FormulaFunctions;

struct SFunction
{
    const char* m_pName;
    size_t m_uMinArgs;
    size_t m_uMaxArgs;
};

// Argument counts include both ends. A new function needs a row here and a branch in the Call that
// evaluates: with the row alone it would parse and give 0. This table is searched before the
// caller's functions, so they cannot replace a name in it.
constexpr SFunction Functions[] = {
    {"sin", 1, 2},  {"cos", 1, 2}, {"ease", 1, 3}, {"kick", 1, 2}, {"growin", 1, 2},
    {"lerp", 3, 3}, {"min", 2, 2}, {"max", 2, 2},  {"abs", 1, 1},  {"rgb", 3, 4},
};

const SFunction* FindFunction(const std::string& _strName)
{
    for (const SFunction& function : Functions)
        if (_strName == function.m_pName)
            return &function;
    return nullptr;
}

// A recursive descent over the text; the first error stops it.
class CParser
{
public:
    CParser(const std::string& _strText, std::vector<std::string>& _Names, const IFormulaFunctions* _pFunctions)
        : m_strText(_strText), m_Names(_Names), m_pFunctions(_pFunctions)
    {
    }

    // Nothing but space may follow the formula: "1 2" reads the 1, then fails with "unexpected '2'
    // at column 3".
    std::unique_ptr<SNode> Whole(std::string& _strError)
    {
        std::unique_ptr<SNode> pNode = Choice();
        Skip();
        if (m_strError.empty() && m_uAt < m_strText.size())
            Error("unexpected '" + m_strText.substr(m_uAt, 1) + "'");
        _strError = m_strError;
        return m_strError.empty() ? std::move(pNode) : nullptr;
    }

private:
    void Skip()
    {
        while (m_uAt < m_strText.size() && std::isspace(static_cast<unsigned char>(m_strText[m_uAt])))
            ++m_uAt;
    }
    // On a miss only the space is consumed, so callers can try one token after another.
    bool Take(const char* _pToken)
    {
        Skip();
        const std::string strToken = _pToken;
        if (m_strText.compare(m_uAt, strToken.size(), strToken) != 0)
            return false;
        m_uAt += strToken.size();
        return true;
    }
    // Keeps the first error, as later ones tend to follow from it, and returns null so that
    // callers can fail in one statement. The column is where reading had got to: an unknown
    // function is reported just after its opening bracket.
    std::unique_ptr<SNode> Error(const std::string& _strError)
    {
        if (m_strError.empty())
            m_strError = _strError + " at column " + std::to_string(m_uAt + 1);
        return nullptr;
    }
    static std::unique_ptr<SNode> Node(EKind _eKind, std::string _strText = std::string())
    {
        auto pNode = std::make_unique<SNode>();
        pNode->m_eKind = _eKind;
        pNode->m_strText = std::move(_strText);
        return pNode;
    }
    static std::unique_ptr<SNode> Binary(const char* _pOperator, std::unique_ptr<SNode> _pLeft,
                                         std::unique_ptr<SNode> _pRight)
    {
        auto pNode = Node(EKind::Binary, _pOperator);
        pNode->m_Children.push_back(std::move(_pLeft));
        pNode->m_Children.push_back(std::move(_pRight));
        return pNode;
    }

    // choice := or ("?" choice ":" choice)?
    std::unique_ptr<SNode> Choice()
    {
        std::unique_ptr<SNode> pTest = Level(0);
        if (!pTest || !Take("?"))
            return pTest;
        auto pNode = Node(EKind::Choice);
        pNode->m_Children.push_back(std::move(pTest));
        pNode->m_Children.push_back(Choice());
        if (!Take(":"))
            return Error("':' expected");
        // The last branch is a choice itself, so "a ? 1 : b ? 2 : 3" means a ? 1 : (b ? 2 : 3).
        // Failed branches are stored as null and caught by the loop below.
        pNode->m_Children.push_back(Choice());
        for (const auto& pChild : pNode->m_Children)
            if (!pChild)
                return nullptr;
        return pNode;
    }

    // The binary operators by level, loosest first, each left to right.
    std::unique_ptr<SNode> Level(int _iLevel)
    {
        // The longer operators of a level stand first: with "<" tried before "<=", "a <= b" would
        // take "<" and stumble over "=".
        static const std::vector<std::vector<const char*>> Operators = {
            {"||"}, {"&&"}, {"<=", ">=", "<", ">"}, {"+", "-"}, {"*", "/"}};
        if (_iLevel == int(Operators.size()))
            return Unary();
        std::unique_ptr<SNode> pLeft = Level(_iLevel + 1);
        // The tree so far becomes the left side of the next operator: 8 - 3 - 2 is (8 - 3) - 2 =
        // 3. Comparisons chain the same way, so 3 > 2 > 1 is 1 > 1 and gives 0.
        while (pLeft)
        {
            const char* pFound = nullptr;
            for (const char* pOperator : Operators[size_t(_iLevel)])
                if (!pFound && Take(pOperator))
                    pFound = pOperator;
            if (!pFound)
                break;
            std::unique_ptr<SNode> pRight = Level(_iLevel + 1);
            if (!pRight)
                return nullptr;
            pLeft = Binary(pFound, std::move(pLeft), std::move(pRight));
        }
        return pLeft;
    }

    // The minus binds tighter than the binary operators: -a * b is (-a) * b. Calling itself allows
    // --2.
    std::unique_ptr<SNode> Unary()
    {
        if (!Take("-"))
            return Primary();
        std::unique_ptr<SNode> pOperand = Unary();
        if (!pOperand)
            return nullptr;
        auto pNode = Node(EKind::Negate);
        pNode->m_Children.push_back(std::move(pOperand));
        return pNode;
    }

    std::unique_ptr<SNode> Primary()
    {
        Skip();
        if (Take("("))
        {
            std::unique_ptr<SNode> pInner = Choice();
            return pInner && !Take(")") ? Error("')' expected") : std::move(pInner);
        }
        if (m_uAt >= m_strText.size())
            return Error("a value expected");
        const char c = m_strText[m_uAt];
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.')
            return Number();
        if (!std::isalpha(static_cast<unsigned char>(c)))
            return Error("unexpected '" + std::string(1, c) + "'");
        // Dots belong to the name, so "Body.sx" reaches the scope whole.
        const size_t uStart = m_uAt;
        while (m_uAt < m_strText.size() &&
               (std::isalnum(static_cast<unsigned char>(m_strText[m_uAt])) || m_strText[m_uAt] == '.' ||
                m_strText[m_uAt] == '_'))
            ++m_uAt;
        const std::string strName = m_strText.substr(uStart, m_uAt - uStart);
        if (Take("("))
            return Call(strName);
        if (std::find(m_Names.begin(), m_Names.end(), strName) == m_Names.end())
            m_Names.push_back(strName);
        return Node(EKind::Name, strName);
    }

    // strtod decides where the number ends, so 1e-3 is read too. A lone "." comes here, converts
    // to nothing and is an error.
    std::unique_ptr<SNode> Number()
    {
        const char* pStart = m_strText.c_str() + m_uAt;
        char* pEnd = nullptr;
        const double fValue = std::strtod(pStart, &pEnd);
        if (pEnd == pStart)
            return Error("a number expected");
        m_uAt += size_t(pEnd - pStart);
        auto pNode = Node(EKind::Number);
        pNode->m_fNumber = fValue;
        return pNode;
    }

    // The opening bracket is already taken. The caller's functions are asked with 0 values whether
    // the name exists, and again with the real count once the arguments are read.
    std::unique_ptr<SNode> Call(const std::string& _strName)
    {
        const SFunction* pFunction = FindFunction(_strName);
        std::string strFault;
        if (!pFunction && (!m_pFunctions || !m_pFunctions->Knows(_strName, 0, strFault)))
            return Error("unknown function " + _strName);
        auto pNode = Node(EKind::Call, _strName);
        // Null tells the evaluator that the function is built in.
        pNode->m_pFunctions = pFunction ? nullptr : m_pFunctions;
        if (!Take(")"))
        {
            do
            {
                std::unique_ptr<SNode> pArgument = Choice();
                if (!pArgument)
                    return nullptr;
                pNode->m_Children.push_back(std::move(pArgument));
            } while (Take(","));
            if (!Take(")"))
                return Error("')' expected");
        }
        const size_t uCount = pNode->m_Children.size();
        if (!pFunction)
        {
            m_pFunctions->Knows(_strName, uCount, strFault);
            return strFault.empty() ? std::move(pNode) : Error(strFault);
        }
        if (uCount < pFunction->m_uMinArgs || uCount > pFunction->m_uMaxArgs)
            return Error(_strName + " takes " + std::to_string(pFunction->m_uMinArgs) +
                         (pFunction->m_uMaxArgs > pFunction->m_uMinArgs
                              ? " to " + std::to_string(pFunction->m_uMaxArgs)
                              : std::string()) +
                         " values, not " + std::to_string(uCount));
        return pNode;
    }

    const std::string& m_strText;
    std::vector<std::string>& m_Names;
    const IFormulaFunctions* m_pFunctions;
    size_t m_uAt = 0;
    std::string m_strError;
};

SFormulaValue Evaluate(const SNode& _Node, const IFormulaScope& _Scope);

// A colour counts as 0, not as its first component.
double NumberOf(const SNode& _Node, const IFormulaScope& _Scope)
{
    const SFormulaValue value = Evaluate(_Node, _Scope);
    return value.IsColour() ? 0.0 : value.m_Values[0];
}

double Argument(const SNode& _Node, size_t _uIndex, const IFormulaScope& _Scope, double _fDefault)
{
    return _uIndex < _Node.m_Children.size() ? NumberOf(*_Node.m_Children[_uIndex], _Scope) : _fDefault;
}

// Both ends are evaluated whole, so colours blend component by component, alpha included. A colour
// with a number gives 0.
SFormulaValue Lerp(const SNode& _Node, const IFormulaScope& _Scope)
{
    const SFormulaValue a = Evaluate(*_Node.m_Children[0], _Scope);
    const SFormulaValue b = Evaluate(*_Node.m_Children[1], _Scope);
    const double t = NumberOf(*_Node.m_Children[2], _Scope);
    if (!a.IsColour() && !b.IsColour())
        return SFormulaValue::Number(F::Lerp(a.m_Values[0], b.m_Values[0], t));
    if (!a.IsColour() || !b.IsColour())
        return SFormulaValue::Number(0.0);
    return SFormulaValue::Colour(F::Lerp(a.m_Values[0], b.m_Values[0], t), F::Lerp(a.m_Values[1], b.m_Values[1], t),
                                 F::Lerp(a.m_Values[2], b.m_Values[2], t), F::Lerp(a.m_Values[3], b.m_Values[3], t));
}

SFormulaValue Call(const SNode& _Node, const IFormulaScope& _Scope)
{
    const std::string& strName = _Node.m_strText;
    if (_Node.m_pFunctions)
    {
        std::vector<SFormulaValue> arguments;
        for (const auto& pChild : _Node.m_Children)
            arguments.push_back(Evaluate(*pChild, _Scope));
        return _Node.m_pFunctions->Call(strName, arguments);
    }
    // The defaults given to arg repeat those declared with FormulaFunctions. Change both together,
    // or kick(u) would differ from Kick(u) in C++.
    const auto arg = [&](size_t _uIndex, double _fDefault = 0.0)
    { return Argument(_Node, _uIndex, _Scope, _fDefault); };
    if (strName == "lerp")
        return Lerp(_Node, _Scope);
    if (strName == "rgb")
        return SFormulaValue::Colour(arg(0), arg(1), arg(2), arg(3, 1.0));
    double fValue = 0.0;
    if (strName == "sin")
        fValue = F::Sin(arg(0), arg(1, 1.0));
    else if (strName == "cos")
        fValue = F::Cos(arg(0), arg(1, 1.0));
    else if (strName == "ease")
        fValue = F::Ease(arg(0), arg(1, 0.0), arg(2, 1.0));
    else if (strName == "kick")
        fValue = F::Kick(arg(0), arg(1, 0.15));
    else if (strName == "growin")
        fValue = F::GrowIn(arg(0), arg(1, 0.12));
    else if (strName == "min")
        fValue = std::min(arg(0), arg(1));
    else if (strName == "max")
        fValue = std::max(arg(0), arg(1));
    else if (strName == "abs")
        fValue = std::fabs(arg(0));
    return SFormulaValue::Number(fValue);
}

// The operators work on numbers, so white * 2 is 0. Any left or right side other than 0 counts as
// true for && and ||.
SFormulaValue Binary(const SNode& _Node, const IFormulaScope& _Scope)
{
    const std::string& strOperator = _Node.m_strText;
    const double a = NumberOf(*_Node.m_Children[0], _Scope);
    // && and || read their right side only when it decides.
    if (strOperator == "&&")
        return SFormulaValue::Number(a != 0.0 && NumberOf(*_Node.m_Children[1], _Scope) != 0.0 ? 1.0 : 0.0);
    if (strOperator == "||")
        return SFormulaValue::Number(a != 0.0 || NumberOf(*_Node.m_Children[1], _Scope) != 0.0 ? 1.0 : 0.0);
    const double b = NumberOf(*_Node.m_Children[1], _Scope);
    double fValue = 0.0;
    if (strOperator == "+")
        fValue = a + b;
    else if (strOperator == "-")
        fValue = a - b;
    else if (strOperator == "*")
        fValue = a * b;
    else if (strOperator == "/")
        fValue = a / b;
    else if (strOperator == "<")
        fValue = a < b ? 1.0 : 0.0;
    else if (strOperator == "<=")
        fValue = a <= b ? 1.0 : 0.0;
    else if (strOperator == ">")
        fValue = a > b ? 1.0 : 0.0;
    else if (strOperator == ">=")
        fValue = a >= b ? 1.0 : 0.0;
    return SFormulaValue::Number(fValue);
}

SFormulaValue Evaluate(const SNode& _Node, const IFormulaScope& _Scope)
{
    switch (_Node.m_eKind)
    {
    case EKind::Number:
        return SFormulaValue::Number(_Node.m_fNumber);
    case EKind::Name:
        // The scope is not asked for "white", so it cannot give it another meaning.
        return _Node.m_strText == "white" ? SFormulaValue::Colour(1.0, 1.0, 1.0, 1.0) : _Scope.Get(_Node.m_strText);
    case EKind::Negate:
        return SFormulaValue::Number(-NumberOf(*_Node.m_Children[0], _Scope));
    case EKind::Binary:
        return Binary(_Node, _Scope);
    case EKind::Choice:
        // The branch not chosen is not evaluated. The chosen one keeps its type, so a choice can
        // yield a colour or samples.
        return NumberOf(*_Node.m_Children[0], _Scope) != 0.0 ? Evaluate(*_Node.m_Children[1], _Scope)
                                                             : Evaluate(*_Node.m_Children[2], _Scope);
    case EKind::Call:
        return Call(_Node, _Scope);
    }
    return SFormulaValue::Number(0.0);
}
} // namespace

// Defined here and not in the header, because destroying m_pRoot needs the complete SNode.
CFormula::CFormula() = default;
CFormula::~CFormula() = default;

bool CFormula::Parse(const std::string& _strText, std::string& _strError, const IFormulaFunctions* _pFunctions)
{
    // A failed parse leaves neither tree nor names, even if an earlier formula was held. After a
    // good one "white" is taken off the list, as the scope need not supply it.
    m_Names.clear();
    CParser parser(_strText, m_Names, _pFunctions);
    m_pRoot = parser.Whole(_strError);
    if (!m_pRoot)
        m_Names.clear();
    else
        m_Names.erase(std::remove(m_Names.begin(), m_Names.end(), "white"), m_Names.end());
    return m_pRoot != nullptr;
}

SFormulaValue CFormula::Evaluate(const IFormulaScope& _Scope) const
{
    // Inside the class the plain name finds the member, which hides the free function, hence
    // Tools::.
    return m_pRoot ? Tools::Evaluate(*m_pRoot, _Scope) : SFormulaValue::Number(0.0);
}
} // namespace Tools
