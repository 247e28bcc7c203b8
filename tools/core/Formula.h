#pragma once

// The small formulas of the content sources (a motion's channels): numbers,
// names, + - * /, comparisons, && ||, "c ? a : b" and calls of a fixed set of
// functions, evaluated in double precision in the order written, so that a
// formula gives the same bits as the same arithmetic written in C++.
//
//     Tools::CFormula formula;
//     std::string strError;
//     if (!formula.Parse("1 + 0.06 * sin(u, 2)", strError)) ...   // "unknown function sinn" etc.
//     const Tools::SFormulaValue value = formula.Evaluate(scope);  // scope gives u
//
// A value is a number, a colour (four components, each rounded to a float
// as a colour holds them) or a sound's samples (made by the functions a
// caller adds, IFormulaFunctions). The functions every formula knows:
//   sin(p[, cycles]), cos(p[, cycles])   sin(2 pi cycles p), cycles 1 by default
//   ease(x[, from, to])                  0 before from, 1 after to, smooth between (0, 1 by default)
//   kick(p[, peak])                      0 -> 1 at peak (0.15) -> 0 at 1
//   growin(p[, overshoot])               from 0 past 1 (by 0.12) and back to 1
//   lerp(a, b, t)                        numbers or colours
//   min(a, b), max(a, b), abs(x)
//   rgb(r, g, b[, a])                    a colour; "white" is rgb(1, 1, 1)

#include <memory>
#include <string>
#include <vector>

namespace Tools
{
struct SFormulaValue
{
    // 1 for a number, 4 for a colour, 0 for samples.
    int m_iSize = 1;
    double m_Values[4] = {0.0, 0.0, 0.0, 1.0};
    std::shared_ptr<const std::vector<float>> m_pSamples;

    static SFormulaValue Number(double _fValue);
    static SFormulaValue Colour(double _fR, double _fG, double _fB, double _fA);
    static SFormulaValue Samples(std::vector<float> _Samples);
    bool IsColour() const { return m_iSize == 4; }
    bool IsSamples() const { return m_iSize == 0; }
};

// Functions a caller adds to the formulas it parses (a sound's recipes).
class IFormulaFunctions
{
public:
    virtual ~IFormulaFunctions() = default;
    // False for no function of that name; else true, with _strFault set when
    // it does not take that many values.
    virtual bool Knows(const std::string& _strName, size_t _uArguments, std::string& _strFault) const = 0;
    virtual SFormulaValue Call(const std::string& _strName, const std::vector<SFormulaValue>& _Arguments) const = 0;
};

// What the names of a formula stand for while it is evaluated.
class IFormulaScope
{
public:
    virtual ~IFormulaScope() = default;
    virtual SFormulaValue Get(const std::string& _strName) const = 0;
};

class CFormula
{
public:
    CFormula();
    ~CFormula();
    CFormula(const CFormula&) = delete;
    CFormula& operator=(const CFormula&) = delete;

    // False, with the reason, for text that is not one whole formula, an
    // unknown function or a call with the wrong number of arguments.
    // _pFunctions, when given, must outlive the formula.
    bool Parse(const std::string& _strText, std::string& _strError,
               const IFormulaFunctions* _pFunctions = nullptr);
    // The names the formula reads ("u", "up", "Body.sx"), each once.
    const std::vector<std::string>& GetNames() const { return m_Names; }
    // The value; a number where a colour is used (or the other way round)
    // counts as 0.
    SFormulaValue Evaluate(const IFormulaScope& _Scope) const;

    struct SNode;

private:
    std::unique_ptr<SNode> m_pRoot;
    std::vector<std::string> m_Names;
};

// The formula functions' shapes, shared with the code that writes motions in
// C++ so that both give the same numbers.
namespace FormulaFunctions
{
double Sin(double _fPhase, double _fCycles = 1.0);
double Cos(double _fPhase, double _fCycles = 1.0);
double Ease(double _fValue, double _fFrom = 0.0, double _fTo = 1.0);
double Lerp(double _fA, double _fB, double _fT);
double Kick(double _fPhase, double _fPeak = 0.15);
double GrowIn(double _fPhase, double _fOvershoot = 0.12);
} // namespace FormulaFunctions
} // namespace Tools
