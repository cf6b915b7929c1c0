#!/usr/bin/env bash
# A window as a blind user meets it: run under the Orca screen reader, tabbed
# through, its buttons pressed, and what Orca says checked line by line.
#     orca_speech.sh analysis|kangxi|finder PROGRAM
# support/orca-speech.py runs the program under Orca and prints what it says.
# Skipped (77) where Orca or the desktop it needs is not installed.
set -euo pipefail
window=$1 program=$2
if ! command -v orca >/dev/null; then
    echo "skipped: no orca"
    exit 77
fi
tool() { /usr/bin/python3 "$(dirname "$(realpath "$0")")/support/orca-speech.py" "$@"; }

# What Orca said after each marker of that step ("» STEP"), up to the next marker.
after() { awk -v step="» $1" '$0 == step { on = 1; next } /^» / { on = 0 } on' <<<"$spoken"; }
expect() {  # expect STEP LINE...: each line said, whole, during that step
    local step=$1 said
    said=$(after "$step")
    shift
    for line; do
        grep -qxF -- "$line" <<<"$said" && continue
        printf 'Orca did not say "%s" at %s; it said:\n%s\n' "$line" "$step" "$spoken"
        exit 1
    done
}

summary="姓氏 4 畫，名字第一字 3 畫，名字第二字 8 畫；天格 5 土，地格 7 金，人格 11 木，總格 15 土，外格 9 水。"
case $window in
    analysis | kangxi)
        arguments=()
        title=Norvessa
        [[ $window == kangxi ]] && arguments=(--strokes=kangxi) title=Norvessa（康熙筆畫）
        spoken=$(tool -s tab-round -s press:簡易解說 -s key:shift+Tab -s key:shift+Tab -s key:ctrl+Home -s key:Down -s key:Up \
                 -s press:詳細解說 -s key:shift+Tab -s key:shift+Tab -s key:shift+Tab \
                 -s press:重新輸入 -s key:Tab -s key:Tab -s key:Tab -- "$program" "${arguments[@]}")
        expect start "$title frame." "姓氏 text."
        expect tab-round "名字第一字 text." "名字第二字 text." "說明 text." "重新輸入 push button." "簡易解說 push button."
        # The result, heard where the focus comes to the memo, and its texts read from their start.
        expect key:shift+Tab "重新輸入 push button." "說明 text." "說明：【簡易解說】-僅供參考！ $summary"
        # Line by line, as read after Ctrl+Home. (What Orca says at Ctrl+Home itself
        # hangs on the AT-SPI registry having seen Ctrl held, which it now and
        # then has not; Up and Down carry no modifier.)
        expect key:Down "為人忠厚老實，守信用，重承諾，個性溫和。"
        expect key:Up "●天格（初運/父母宮）：【1-10歲】"
        expect press:詳細解說 "詳細解說 push button."
        expect key:shift+Tab "說明：【詳細解說】-僅供參考！ $summary"
        # Emptied: the memo tells nothing of the name that was.
        expect key:Tab "說明 text."
        if after key:Tab | grep -qF "僅供參考"; then
            printf 'Orca still told the last result after 重新輸入:\n%s\n' "$spoken"
            exit 1
        fi
        ;;
    finder)
        # Tab by Tab: tab-round cannot tell one element choice from another,
        # for a choice's name to the accessibility bus is its current item.
        tabs=()
        for _ in $(seq 26); do tabs+=(-s key:Tab); done
        # A position's pools, heard while its box is empty, are passed by Tab
        # once it has characters, which alone then fill it.
        back=()
        for _ in $(seq 7); do back+=(-s key:shift+Tab); done
        spoken=$(tool -s type:陳 -s key:Tab -s key:Tab -s key:Tab -s key:Tab -s key:Tab -s key:Tab -s key:Tab -s key:Tab -s key:Tab \
                 "${back[@]}" -s type:大文 -s key:Tab -s key:Tab -s type:明志 \
                 "${tabs[@]}" -s key:Down -s key:space -s key:ctrl+Page_Down -- "$program")
        expect start "Norvessa 選名 frame." "姓氏 text."
        expect key:Tab "名字字數 combo box." "名字第一字 text." "名字第一字筆畫 text." "名字第一字常用字 check box not checked." \
            "名字第一字名字用字 check box checked." \
            "名字第二字 text." "名字第二字筆畫 text." "名字第二字常用字 check box not checked." \
            "名字第二字名字用字 check box checked." "取自詩句 text." "只要有出處 check box not checked." "排除 text." "排除不宜用字 check box checked." "性別 combo box." \
            "避開菜市場名 check box not checked." "排除讀音 text." "聲調 combo box." "排除不雅諧音 check box checked." \
            "格名 combo box." "天格 combo box." "天格吉數 check box not checked." "人格 combo box." "地格 combo box." \
            "總格 combo box." "外格 combo box." "外格吉數 check box not checked." "三才 combo box." \
            "筆畫標準 combo box." "重設 push button." "搜尋結果 page tab list." "結果." "table with 4 rows 21 columns."
        # The count line, told by the table; the second row in 推薦's order (陳文志 with three
        # lucky grids first), told with its columns.
        after key:Tab | grep -q "^符合的名字：4 個" || { printf 'no count line:\n%s\n' "$spoken"; exit 1; }
        expect key:Down "未列入候選." "陳大志." "12 木 凶." "21 木 吉." "木火水 凶."
        # Space marks it, and says so; Ctrl+PgDown turns to the shortlist, which holds it.
        expect key:space "notification 陳大志 已列入候選名單."
        expect key:ctrl+Page_Down "候選名單." "table with 1 row 22 columns."
        ;;
    *) echo "no window $window" >&2; exit 2 ;;
esac
echo "Orca spoke the $window window as expected"
