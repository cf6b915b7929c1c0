#pragma once
// Everyday Taiwanese names, of every era since the 1920s and of both sexes,
// that no pun check may mark. Among them are names of the surnames that the
// joke names bear (史 杜 范 梅 朱 賴 魏 包 戴 楊 吳 胡 沈), so that a word
// heard in too many names shows here first.

#include <string_view>

namespace testdata {

inline constexpr std::u32string_view kOrdinaryNames[] = {
    // Born before 1960
    U"林金水", U"陳秀英", U"王月娥", U"黃進財", U"李清泉", U"蔡添福", U"張麗珠", U"劉國華", U"魏正雄", U"范文雄",
    U"沈玉蘭", U"朱秀琴", U"賴金龍", U"楊麗華", U"史明德", U"吳美玲", U"王淑惠", U"李淑芬", U"梅淑貞", U"胡文龍",
    // Born 1960 to 1990
    U"陳志豪", U"林怡君", U"王小明", U"張家豪", U"黃雅婷", U"林佳蓉", U"陳建宏", U"張書豪", U"王怡婷", U"陳怡君",
    U"林志明", U"黃俊傑", U"張雅雯", U"李宗翰", U"徐志偉", U"莊明哲", U"簡嘉文", U"史家珍", U"杜美燕", U"梅心怡",
    U"朱家良", U"包志明", U"戴志豪", U"范志偉", U"范美玲", U"胡雅婷", U"胡志豪", U"沈家豪", U"杜建宏", U"包淑娟",
    U"戴佩珊", U"許淑華", U"賴俊宏", U"吳志強", U"陳忠宏",
    // Born since 1990
    U"劉冠廷", U"蔡宜庭", U"楊承恩", U"許家瑋", U"鄭宇翔", U"謝佩珊", U"郭柏宇", U"洪詩涵", U"曾子晴", U"廖文傑",
    U"賴怡安", U"周品妤", U"葉彥廷", U"蘇芷晴", U"呂佳穎", U"江冠宇", U"何欣怡", U"羅宥辰", U"高子豪", U"潘思妤",
    U"童欣怡", U"魏承翰", U"吳品妍", U"胡宥廷", U"沈子晴", U"林禹彤", U"陳恩碩", U"朱柏睿", U"楊苡安", U"戴宇恩",
    // Names that sound like a part of a crude word but not the word
    U"紀柏宇", U"高婉婷", U"林秉宏", U"葉茂雄", U"楊菊花", U"林杏嬌", U"畢詩涵", U"嚴詩婷", U"張子偉", U"蕭如芳",
};

}  // namespace testdata
