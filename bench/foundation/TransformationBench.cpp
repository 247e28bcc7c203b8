// Rebuilding a transformation's matrix and transforming points with it, as the
// skins do for every joint of every frame.

#include "foundation/Transformation.h"

#include <benchmark/benchmark.h>

namespace
{
void BM_TransformationRebuild(benchmark::State& _State)
{
    Maths::CTransformation transformation;
    float fAngle = 0.0f;
    for (auto _ : _State)
    {
        fAngle += 0.01f;
        transformation.SetRotationZ(fAngle);
        transformation.SetPosition(Maths::CFloat3(fAngle, 2.0f, 0.0f));
        const Maths::CMatrix4x4& matrix = transformation.GetMatrix();
        benchmark::DoNotOptimize(matrix.TransformPoint(Maths::CFloat3(1.0f, 1.0f, 0.0f)));
    }
}
BENCHMARK(BM_TransformationRebuild);
} // namespace
