#pragma once

namespace dk {
class Image;
}

// Sets the result screen's rewarded-video picture of that language
// ("UI/2_result/RewardAD/ad_reward_result_<suffix>"); an unknown index (or no image) leaves the picture
// as the scene has it. Returns whether it set one.
bool SetRewardPicture(dk::Image* image, int languageIndex);
