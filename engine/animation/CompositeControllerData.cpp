/*
 * Creates the skeleton with the resource, so GetSkeleton does not return null.
 */
#include "engine/animation/CompositeControllerData.h"

namespace Engine
{
CCompositeControllerData::CCompositeControllerData() : m_pSkeleton(std::make_unique<CSkeleton>()) {}

CCompositeControllerData::~CCompositeControllerData() = default;
} // namespace Engine
