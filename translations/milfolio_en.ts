<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ja_JP">
<context>
    <name>milfolio::AboutBox</name>
    <message>
        <source>バージョン情報</source>
        <translation>About Milfolio</translation>
    </message>
    <message>
        <source>プロダクト名</source>
        <translation>Product name</translation>
    </message>
    <message>
        <source>バージョン番号</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>著作権表記</source>
        <translation>Copyright</translation>
    </message>
    <message>
        <source>コメント</source>
        <translation>Comments</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>milfolio::CalibrationCommand</name>
    <message>
        <source>印刷の調整はプリンタごとに行います。プリンタを選んでください。<byte value="xd"/>
ファイルへの出力（PDF）はいつも実寸で、調整はいりません。</source>
        <translation>Printing is calibrated for one printer at a time. Please choose a printer.<byte value="xd"/>
Output to a file (PDF) is always true size and needs no calibration.</translation>
    </message>
    <message>
        <source>印刷を開始できませんでした。<byte value="xd"/>
プリンタまたは出力先を確かめてください。</source>
        <translation>Printing could not start.<byte value="xd"/>
Check the printer or the output file.</translation>
    </message>
    <message>
        <source>印刷を完了できませんでした。</source>
        <translation>Printing could not be completed.</translation>
    </message>
    <message>
        <source>プリンタ「%1」の補正を解除しました。</source>
        <translation>The correction of the printer &quot;%1&quot; has been removed.</translation>
    </message>
    <message>
        <source>プリンタ「%1」の補正を保存しました。このプリンタへの印刷に使われます。<byte value="xd"/>
%2</source>
        <translation>The correction of the printer &quot;%1&quot; has been saved and is used for every print on it.<byte value="xd"/>
%2</translation>
    </message>
    <message>
        <source>テスト用紙の印刷 - 調整するプリンタを選んでください</source>
        <translation>Print Test Sheet - Choose the Printer to Calibrate</translation>
    </message>
    <message>
        <source>テスト用紙を印刷(&amp;P)</source>
        <translation>&amp;Print Test Sheet</translation>
    </message>
    <message>
        <source>測った値を入力(&amp;M)</source>
        <translation>Enter &amp;Measurements</translation>
    </message>
    <message>
        <source>プリンタ「%1」でテスト用紙（横 %2 mm と縦 %3 mm の定規と %4 × %4 mm の正方形）を印刷します。<byte value="xd"/>
印刷したら、定規の長さと用紙の端から正方形までを 0.1 mm まで測り、次の画面に入力してください。<byte value="xd"/>
前に印刷したテスト用紙を使うときは「測った値を入力」を選んでください。</source>
        <translation>A test sheet (rulers of %2 mm across and %3 mm down, and a %4 x %4 mm square) is printed on the printer &quot;%1&quot;.<byte value="xd"/>
Once it is printed, measure the rulers and the distances from the paper&apos;s edges to the square to 0.1 mm and type them into the next window.<byte value="xd"/>
To measure a test sheet printed before, choose Enter Measurements.</translation>
    </message>
</context>
<context>
    <name>milfolio::CalibrationDialog</name>
    <message>
        <source>印刷の調整</source>
        <translation>Calibrate Printing</translation>
    </message>
    <message>
        <source>プリンタ：%1</source>
        <translation>Printer: %1</translation>
    </message>
    <message>
        <source>現在の補正：%1</source>
        <translation>Current correction: %1</translation>
    </message>
    <message>
        <source>テスト用紙で測った値を入力してください。</source>
        <translation>Type in what you measured on the test sheet.</translation>
    </message>
    <message>
        <source>横の定規の長さ(&amp;A)：</source>
        <translation>Ruler &amp;across:</translation>
    </message>
    <message>
        <source>縦の定規の長さ(&amp;D)：</source>
        <translation>Ruler &amp;down:</translation>
    </message>
    <message>
        <source>左端から正方形まで(&amp;L)：</source>
        <translation>&amp;Left edge to square:</translation>
    </message>
    <message>
        <source>上端から正方形まで(&amp;T)：</source>
        <translation>&amp;Top edge to square:</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>補正を解除(&amp;R)</source>
        <translation>&amp;Remove Correction</translation>
    </message>
    <message>
        <source>補正なし</source>
        <translation>none</translation>
    </message>
    <message>
        <source>左へ %1 mm</source>
        <translation>%1 mm too far left</translation>
    </message>
    <message>
        <source>右へ %1 mm</source>
        <translation>%1 mm too far right</translation>
    </message>
    <message>
        <source>上へ %1 mm</source>
        <translation>%1 mm too high</translation>
    </message>
    <message>
        <source>下へ %1 mm</source>
        <translation>%1 mm too low</translation>
    </message>
    <message>
        <source>位置のずれなし</source>
        <translation>printed in place</translation>
    </message>
    <message>
        <source>%1 ずれて印刷されるのを直します</source>
        <translation>printed %1, put right</translation>
    </message>
    <message>
        <source>%1、%2 ずれて印刷されるのを直します</source>
        <translation>printed %1 and %2, put right</translation>
    </message>
    <message>
        <source>横 %1 %、縦 %2 %、%3</source>
        <translation>across %1 %, down %2 %, %3</translation>
    </message>
</context>
<context>
    <name>milfolio::CalibrationSheet</name>
    <message>
        <source>印刷の調整用テスト用紙</source>
        <translation>Printer calibration test sheet</translation>
    </message>
    <message>
        <source>プリンタ：%1</source>
        <translation>Printer: %1</translation>
    </message>
    <message>
        <source>印刷日時：%1</source>
        <translation>Printed: %1</translation>
    </message>
    <message>
        <source>3. 用紙の左端から正方形の左の辺まで、上端から上の辺までを測ってください。</source>
        <translation>3. Measure from the paper&apos;s left edge to the square&apos;s left side, and from its top edge to the square&apos;s top side.</translation>
    </message>
    <message>
        <source>4. 「印刷の調整」の画面に測った値を入力してください。</source>
        <translation>4. Type the values into the Calibrate Printing dialog.</translation>
    </message>
    <message>
        <source>1. 横の定規の「0」から「%1」までの長さを 0.1 mm 単位で測ってください。</source>
        <translation>1. Measure the ruler across from &quot;0&quot; to &quot;%1&quot; to 0.1 mm.</translation>
    </message>
    <message>
        <source>2. 縦の定規の「0」から「%1」までの長さも測ってください。</source>
        <translation>2. Measure the ruler down from &quot;0&quot; to &quot;%1&quot; as well.</translation>
    </message>
</context>
<context>
    <name>milfolio::CommentCommands</name>
    <message>
        <source>コメント記入(&amp;C)</source>
        <translation>Add &amp;Comment...</translation>
    </message>
    <message>
        <source>コメント修正(&amp;E)</source>
        <translation>&amp;Edit Comment...</translation>
    </message>
    <message>
        <source>コメント削除(&amp;D)</source>
        <translation>&amp;Delete Comment</translation>
    </message>
    <message>
        <source>改行量（ｍｍ）</source>
        <translation>Line Spacing (mm)</translation>
    </message>
    <message>
        <source>改行量（ｍｍ）を入力して下さい。</source>
        <translation>Enter the line spacing in mm:</translation>
    </message>
</context>
<context>
    <name>milfolio::CommentDialog</name>
    <message>
        <source>左上</source>
        <translation>Top left</translation>
    </message>
    <message>
        <source>中上</source>
        <translation>Top center</translation>
    </message>
    <message>
        <source>左下</source>
        <translation>Bottom left</translation>
    </message>
    <message>
        <source>中下</source>
        <translation>Bottom center</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>用紙中央</source>
        <translation>Center on page</translation>
    </message>
    <message>
        <source>改行</source>
        <translation>Multi-line</translation>
    </message>
</context>
<context>
    <name>milfolio::CommentEditing</name>
    <message>
        <source>コメント記入</source>
        <translation>Add Comment</translation>
    </message>
    <message>
        <source>コメント修正</source>
        <translation>Edit Comment</translation>
    </message>
</context>
<context>
    <name>milfolio::FilePictureLoader</name>
    <message>
        <source>画像が大きすぎます（%1 × %2 ピクセル）。</source>
        <translation>The picture is too large (%1 × %2 pixels).</translation>
    </message>
    <message>
        <source>画像ファイルを読み込めません（%1）。</source>
        <translation>Cannot read the picture file (%1).</translation>
    </message>
    <message>
        <source>拡張子 .%1 の画像形式は処理できません</source>
        <translation>Cannot handle pictures of the type .%1</translation>
    </message>
    <message>
        <source>%1 はフォルダです。画像ファイルではありません。</source>
        <translation>%1 is a folder, not a picture file.</translation>
    </message>
    <message>
        <source>%1 は画像ファイルではありません。</source>
        <translation>%1 is not a picture file.</translation>
    </message>
    <message>
        <source>%1 :
ファイルが大きすぎます（%2 バイト）。</source>
        <translation>%1 :
The file is too large (%2 bytes).</translation>
    </message>
    <message>
        <source>ファイル %1 を開けません。</source>
        <translation>Cannot open the file %1.</translation>
    </message>
    <message>
        <source>%1 :
%2</source>
        <translation>%1 :
%2</translation>
    </message>
    <message>
        <source>PNG のデータが途中で切れているか、壊れています。</source>
        <translation>The PNG data is cut short or damaged.</translation>
    </message>
</context>
<context>
    <name>milfolio::FrameStatus</name>
    <message>
        <source>印刷サイズ: %1 × %2 mm</source>
        <translation>Print size: %1 × %2 mm</translation>
    </message>
    <message>
        <source>印刷時の解像度: %1 ppi</source>
        <translation>Printed resolution: %1 ppi</translation>
    </message>
</context>
<context>
    <name>milfolio::FrameWidget</name>
    <message>
        <source>解像度が低い写真です：印刷すると %1 ppi（%2 ppi 未満）で、粗く見えます。</source>
        <translation>Low resolution: this picture prints at %1 ppi (under %2 ppi) and will look soft.</translation>
    </message>
</context>
<context>
    <name>milfolio::HeadGuides</name>
    <message>
        <source>頭の高さ %1 mm（規定 %2–%3 mm）</source>
        <translation>Head height %1 mm (rule %2–%3 mm)</translation>
    </message>
    <message>
        <source>、上の余白 %1 mm（規定 %2–%3 mm）</source>
        <translation>, top margin %1 mm (rule %2–%3 mm)</translation>
    </message>
</context>
<context>
    <name>milfolio::HeifContainer</name>
    <message>
        <source>HEIF ファイルが壊れているか、途中で切れています（%1）。</source>
        <translation>The HEIF file is damaged or cut short (%1).</translation>
    </message>
    <message>
        <source>%1 ボックスがファイルの終わりを越えています</source>
        <translation>the %1 box reaches past the end of the file</translation>
    </message>
    <message>
        <source>HEIF ファイルが空か、読み取れません。</source>
        <translation>The HEIF file is empty or cannot be read.</translation>
    </message>
    <message>
        <source>HEIF ファイルの meta ボックスが大きすぎます（%1 バイト）。</source>
        <translation>The meta box of the HEIF file is too large (%1 bytes).</translation>
    </message>
    <message>
        <source>meta ボックスを読み取れません</source>
        <translation>the meta box cannot be read</translation>
    </message>
    <message>
        <source>HEIF ファイルに画像の説明（meta ボックス）がありません。</source>
        <translation>The HEIF file has no description of its pictures (meta box).</translation>
    </message>
    <message>
        <source>HEIF ファイルに主画像の指定（pitm ボックス）がありません。</source>
        <translation>The HEIF file does not name its primary picture (pitm box).</translation>
    </message>
    <message>
        <source>HEIF ファイルの主画像に必要な項目 %1 がありません。</source>
        <translation>Item %1, which the primary picture of the HEIF file needs, is missing.</translation>
    </message>
    <message>
        <source>HEIF ファイルの主画像の参照が循環しているか、深すぎます。</source>
        <translation>The references of the HEIF file&apos;s primary picture form a loop or go too deep.</translation>
    </message>
    <message>
        <source>HEIF ファイルに画像 %1 の符号化データの場所（iloc）がありません。</source>
        <translation>The HEIF file does not say where the coded data of picture %1 lies (iloc).</translation>
    </message>
    <message>
        <source>画像 %1 の符号化データがファイルの外にあります</source>
        <translation>the coded data of picture %1 lies outside the file</translation>
    </message>
    <message>
        <source>HEIF ファイルの画像 %1 に復号の設定がありません。</source>
        <translation>Picture %1 of the HEIF file has no decoder configuration.</translation>
    </message>
    <message>
        <source>HEIF ファイルの画像 %1 に大きさ（ispe）がありません。</source>
        <translation>Picture %1 of the HEIF file has no size (ispe).</translation>
    </message>
    <message>
        <source>グリッド画像 %1 の記述を読み取れません</source>
        <translation>the description of grid picture %1 cannot be read</translation>
    </message>
    <message>
        <source>HEIF ファイルのグリッド画像のタイルが多すぎます（%1 枚）。</source>
        <translation>The grid picture of the HEIF file has too many tiles (%1).</translation>
    </message>
    <message>
        <source>HEIF ファイルのグリッド画像のタイルの数が合いません（%1 × %2 の格子に %3 枚）。</source>
        <translation>The grid picture of the HEIF file has the wrong number of tiles (%3 for a grid of %1 × %2).</translation>
    </message>
    <message>
        <source>HEIF ファイルのグリッド画像のタイル %1 がありません。</source>
        <translation>Tile %1 of the HEIF file&apos;s grid picture is missing.</translation>
    </message>
    <message>
        <source>HEIF ファイルの画像 %1 の元になる画像がありません。</source>
        <translation>The picture that picture %1 of the HEIF file is made from is missing.</translation>
    </message>
    <message>
        <source>HEIF ファイルの主画像の種類 %1 には対応していません。</source>
        <translation>The primary picture of the HEIF file is of a kind that cannot be read (%1).</translation>
    </message>
    <message>
        <source>HEIF ファイルの主画像の大きさが正しくありません。</source>
        <translation>The primary picture of the HEIF file has an invalid size.</translation>
    </message>
    <message>
        <source>画像 %1 の符号化データを読み取れません</source>
        <translation>the coded data of picture %1 cannot be read</translation>
    </message>
</context>
<context>
    <name>milfolio::HeifDecoder</name>
    <message>
        <source>画像が大きすぎます（%1）。</source>
        <translation>The picture is too large (%1).</translation>
    </message>
    <message>
        <source>この HEIF 画像の形式には対応していません（%1）。</source>
        <translation>This kind of HEIF picture is not supported (%1).</translation>
    </message>
    <message>
        <source>画像を展開するメモリが足りません。</source>
        <translation>There is not enough memory to decode the picture.</translation>
    </message>
    <message>
        <source>HEIF 画像が壊れているか、途中で切れています（%1）。</source>
        <translation>The HEIF picture is damaged or cut short (%1).</translation>
    </message>
    <message>
        <source>HEIF 画像の画素を読み取れません。</source>
        <translation>Cannot read the pixels of the HEIF picture.</translation>
    </message>
    <message>
        <source>HEIF ファイルが空です。</source>
        <translation>The HEIF file is empty.</translation>
    </message>
    <message>
        <source>画像が大きすぎます（%1 × %2 ピクセル）。</source>
        <translation>The picture is too large (%1 × %2 pixels).</translation>
    </message>
</context>
<context>
    <name>milfolio::HelpCommands</name>
    <message>
        <source>Copyright (C) 2026 ミルフォリオ開発者</source>
        <translation>Copyright (C) 2026 the milfolio developers</translation>
    </message>
    <message>
        <source>readme.txt</source>
        <extracomment>The manual&apos;s file name: the manual written in the interface language.</extracomment>
        <translation>readme.en.txt</translation>
    </message>
    <message>
        <source>マニュアルはありません。あしからず。<byte value="xd"/>
<byte value="xd"/>
m(_ _)m</source>
        <translation>The manual is not available. Sorry!</translation>
    </message>
    <message>
        <source>マニュアルを表示できません。<byte value="xd"/>
<byte value="xd"/>
%1</source>
        <translation>Cannot show the manual.<byte value="xd"/>
<byte value="xd"/>
%1</translation>
    </message>
</context>
<context>
    <name>milfolio::IdPhotoCommands</name>
    <message>
        <source>頭頂とあごを指定(&amp;H)</source>
        <translation>Mar&amp;k Crown and Chin</translation>
    </message>
    <message>
        <source>規定に合わせる(&amp;J)</source>
        <translation>Fit to R&amp;ule</translation>
    </message>
    <message>
        <source>頭頂（髪の上端）をクリックしてください</source>
        <translation>Click the top of the head (the top of the hair)</translation>
    </message>
    <message>
        <source>あごの先をクリックしてください</source>
        <translation>Click the tip of the chin</translation>
    </message>
    <message>
        <source>頭頂とあごの指定をやめる</source>
        <translation>Stop Marking Crown and Chin</translation>
    </message>
    <message>
        <source>頭頂とあごの指定を中止しました</source>
        <translation>Marking crown and chin cancelled</translation>
    </message>
</context>
<context>
    <name>milfolio::IdPhotoRule</name>
    <message>
        <source>日本 パスポート 35 × 45 mm</source>
        <translation>Japanese passport 35 × 45 mm</translation>
    </message>
    <message>
        <source>マイナンバーカード 35 × 45 mm</source>
        <translation>My Number Card 35 × 45 mm</translation>
    </message>
    <message>
        <source>履歴書 30 × 40 mm</source>
        <translation>CV (rirekisho) 30 × 40 mm</translation>
    </message>
    <message>
        <source>履歴書 24 × 30 mm</source>
        <translation>CV (rirekisho) 24 × 30 mm</translation>
    </message>
    <message>
        <source>米国 パスポート 2 × 2 in</source>
        <translation>US passport 2 × 2 in</translation>
    </message>
    <message>
        <source>シェンゲン・EU ビザ 35 × 45 mm</source>
        <translation>Schengen / EU visa 35 × 45 mm</translation>
    </message>
    <message>
        <source>英国 パスポート 35 × 45 mm</source>
        <translation>UK passport 35 × 45 mm</translation>
    </message>
    <message>
        <source>中国 パスポート 33 × 48 mm</source>
        <translation>Chinese passport 33 × 48 mm</translation>
    </message>
</context>
<context>
    <name>milfolio::IndexCommands</name>
    <message>
        <source>PDF ファイル</source>
        <translation>PDF files</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>索引シート</source>
        <translation>Index Sheets</translation>
    </message>
    <message>
        <source>索引シートを作成中… %1 / %2</source>
        <translation>Creating index sheets... %1 / %2</translation>
    </message>
    <message>
        <source>索引シートを保存できませんでした。
%1</source>
        <translation>The index sheets could not be saved.
%1</translation>
    </message>
    <message>
        <source>次の画像ファイルは読み込めなかったため、索引シートに入れませんでした。

</source>
        <translation>These picture files could not be read and were left out of the index sheets:

</translation>
    </message>
    <message>
        <source>読み込める画像がありません。</source>
        <translation>There are no pictures that can be read.</translation>
    </message>
    <message>
        <source>印刷を開始できませんでした。<byte value="xd"/>
プリンタまたは出力先を確かめてください。</source>
        <translation>Printing could not start.<byte value="xd"/>
Check the printer or the output file.</translation>
    </message>
    <message>
        <source>印刷を完了できませんでした。</source>
        <translation>Printing could not be completed.</translation>
    </message>
    <message>
        <source>次の索引シートの一部が用紙の印刷できる範囲からはみ出しているため、印刷されません。</source>
        <translation>Part of the following index sheets lies outside the area the printer can print and will not be printed.</translation>
    </message>
    <message>
        <source>シート: %1</source>
        <translation>Sheets: %1</translation>
    </message>
    <message>
        <source>「用紙に合わせて縮小」では、シート全体を %1 % に縮小して印刷できる範囲に収めます。</source>
        <translation>Shrink to Fit the Paper prints each whole sheet at %1 % inside the printable area.</translation>
    </message>
    <message>
        <source>PNG ファイル</source>
        <translation>PNG files</translation>
    </message>
    <message>
        <source>次の写真は印刷する大きさに対して画素数が少ないため、粗く印刷されました（%1 ppi 未満）。</source>
        <translation>These photos have too few pixels for the size they were printed at and came out coarse (under %1 ppi).</translation>
    </message>
    <message>
        <source>%1: %2 ppi</source>
        <translation>%1: %2 ppi</translation>
    </message>
</context>
<context>
    <name>milfolio::IndexDialog</name>
    <message>
        <source>索引シート</source>
        <translation>Index Sheets</translation>
    </message>
    <message>
        <source>ファイルを追加(&amp;F)...</source>
        <translation>Add &amp;Files...</translation>
    </message>
    <message>
        <source>フォルダを追加(&amp;D)...</source>
        <translation>Add Fol&amp;der...</translation>
    </message>
    <message>
        <source>サブフォルダも含める</source>
        <translation>Include subfolders</translation>
    </message>
    <message>
        <source>削除(&amp;R)</source>
        <translation>&amp;Remove</translation>
    </message>
    <message>
        <source>すべて削除(&amp;A)</source>
        <translation>Remove &amp;All</translation>
    </message>
    <message>
        <source>６枚</source>
        <translation>6 up</translation>
    </message>
    <message>
        <source>２４枚</source>
        <translation>24 up</translation>
    </message>
    <message>
        <source>ファイル名順</source>
        <translation>By file name</translation>
    </message>
    <message>
        <source>撮影日時順</source>
        <translation>By date taken</translation>
    </message>
    <message>
        <source>ファイル名</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>拡張子なし</source>
        <translation>Without extension</translation>
    </message>
    <message>
        <source>なし</source>
        <translation>None</translation>
    </message>
    <message>
        <source>縁取り</source>
        <translation>Borders</translation>
    </message>
    <message>
        <source>各ページのレイアウトファイルも保存</source>
        <translation>Also save a layout file for each page</translation>
    </message>
    <message>
        <source>印刷(&amp;P)...</source>
        <translation>&amp;Print...</translation>
    </message>
    <message>
        <source>PDF に保存(&amp;S)...</source>
        <translation>&amp;Save as PDF...</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>見出し</source>
        <translation>Heading</translation>
    </message>
    <message>
        <source>1 ページの枚数</source>
        <translation>Pictures per page</translation>
    </message>
    <message>
        <source>順序</source>
        <translation>Order</translation>
    </message>
    <message>
        <source>タイトル</source>
        <translation>Titles</translation>
    </message>
    <message>
        <source>画像ファイル</source>
        <translation>Picture files</translation>
    </message>
    <message>
        <source>拡張子なしのファイル名</source>
        <translation>File name without extension</translation>
    </message>
    <message>
        <source>撮影日 (2026/12/01)</source>
        <translation>Date taken (2026/12/01)</translation>
    </message>
    <message>
        <source>撮影時刻 (09:05)</source>
        <translation>Time taken (09:05)</translation>
    </message>
    <message>
        <source>カメラ</source>
        <translation>Camera</translation>
    </message>
    <message>
        <source>レンズ</source>
        <translation>Lens</translation>
    </message>
    <message>
        <source>シャッター速度 (1/250 s)</source>
        <translation>Exposure time (1/250 s)</translation>
    </message>
    <message>
        <source>絞り値 (f/2.8)</source>
        <translation>Aperture (f/2.8)</translation>
    </message>
    <message>
        <source>ISO 感度 (ISO 400)</source>
        <translation>Sensitivity (ISO 400)</translation>
    </message>
    <message>
        <source>焦点距離 (50 mm)</source>
        <translation>Focal length (50 mm)</translation>
    </message>
    <message>
        <source>画素数 (6000×4000)</source>
        <translation>Pixels (6000×4000)</translation>
    </message>
    <message>
        <source>書式(&amp;T):</source>
        <translation>&amp;Template:</translation>
    </message>
    <message>
        <source>値のない項目は前後の空白ごと省かれます</source>
        <translation>A value the picture does not have is left out together with the spaces around it</translation>
    </message>
    <message>
        <source>ダブルクリックで書式に挿入</source>
        <translation>Double-click to insert into the template</translation>
    </message>
    <message>
        <source>{folder} フォルダ名、{page} ページ番号、{pages} ページ数、{date} 今日の日付、{dates} そのページの写真の撮影日の範囲</source>
        <translation>{folder} folder name, {page} page number, {pages} number of pages, {date} today&apos;s date, {dates} the days the sheet&apos;s photos were taken</translation>
    </message>
    <message numerus="yes">
        <source>画像 %n 枚</source>
        <translation>
            <numerusform>%n picture</numerusform>
            <numerusform>%n pictures</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n ページ</source>
        <translation>
            <numerusform>%n page</numerusform>
            <numerusform>%n pages</numerusform>
        </translation>
    </message>
    <message>
        <source>1 枚目の画像のタイトルを、印刷されるとおりに改行・省略して表示します</source>
        <translation>The first picture&apos;s title as it will print, broken into lines and cut as on the sheet</translation>
    </message>
    <message>
        <source>見本:</source>
        <translation>Preview:</translation>
    </message>
    <message>
        <source>%1 (%2 × %3 mm)</source>
        <translation>%1 (%2 × %3 mm)</translation>
    </message>
    <message>
        <source>用紙(&amp;U):</source>
        <translation>Pap&amp;er:</translation>
    </message>
    <message>
        <source>索引シート(&amp;X)</source>
        <translation>Inde&amp;x sheets</translation>
    </message>
    <message>
        <source>実寸の写真(&amp;E)</source>
        <translation>Exact-size pr&amp;ints</translation>
    </message>
    <message>
        <source>その他(&amp;N):</source>
        <translation>Ot&amp;her:</translation>
    </message>
    <message>
        <source> 枚</source>
        <translation> pictures</translation>
    </message>
    <message>
        <source>縦</source>
        <translation>Portrait</translation>
    </message>
    <message>
        <source>横</source>
        <translation>Landscape</translation>
    </message>
    <message>
        <source>自動(写真の向き)</source>
        <translation>Automatic (as the photos stand)</translation>
    </message>
    <message>
        <source>各写真(&amp;C)</source>
        <translation>Ea&amp;ch picture</translation>
    </message>
    <message>
        <source> 枚</source>
        <comment>copies of each picture</comment>
        <translation> ×</translation>
    </message>
    <message>
        <source>写真ごとに用紙 1 枚を埋める(&amp;M)</source>
        <translation>Fill one sheet per pict&amp;ure</translation>
    </message>
    <message>
        <source>トンボ(切り取り線)を付ける(&amp;K)</source>
        <translation>Cut &amp;marks</translation>
    </message>
    <message>
        <source>フチなし（用紙いっぱいに 1 枚）(&amp;B)</source>
        <translation>&amp;Borderless (one print filling the paper)</translation>
    </message>
    <message>
        <source>PNG に保存(&amp;G)...</source>
        <translation>Save as P&amp;NG...</translation>
    </message>
    <message>
        <source>作るもの</source>
        <translation>Make</translation>
    </message>
    <message>
        <source>実寸の写真</source>
        <translation>Exact-size prints</translation>
    </message>
    <message>
        <source>サイズ(&amp;Z):</source>
        <translation>Si&amp;ze:</translation>
    </message>
    <message>
        <source>幅 × 高さ(&amp;W):</source>
        <translation>&amp;Width × height:</translation>
    </message>
    <message>
        <source>向き(&amp;O):</source>
        <translation>&amp;Orientation:</translation>
    </message>
    <message>
        <source>枚数:</source>
        <translation>Copies:</translation>
    </message>
    <message>
        <source>はみ出し(&amp;L):</source>
        <translation>B&amp;leed:</translation>
    </message>
    <message numerus="yes">
        <source>プリント %n 枚</source>
        <translation>
            <numerusform>%n print</numerusform>
            <numerusform>%n prints</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>（1 ページに %n 枚）</source>
        <translation>
            <numerusform> (%n per page)</numerusform>
            <numerusform> (%n per page)</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>milfolio::IndexOptions</name>
    <message>
        <source>{folder}&#x3000;{page} / {pages}</source>
        <translation>{folder} {page} / {pages}</translation>
    </message>
    <message>
        <source>はみ出しは 0 から %1 mm までです</source>
        <translation>The bleed must be 0 to %1 mm</translation>
    </message>
</context>
<context>
    <name>milfolio::JpegDecoder</name>
    <message>
        <source>JPEG ファイルが空です。</source>
        <translation>The JPEG file is empty.</translation>
    </message>
    <message>
        <source>%1 ビットの JPEG には対応していません。</source>
        <translation>%1-bit JPEG files are not supported.</translation>
    </message>
    <message>
        <source>JPEG ファイルが壊れているか途中で切れています（%1）。</source>
        <translation>The JPEG file is damaged or cut short (%1).</translation>
    </message>
    <message>
        <source>JPEG ファイルを読み込めません（%1）。</source>
        <translation>Cannot read the JPEG file (%1).</translation>
    </message>
    <message>
        <source>画像が大きすぎます（%1 × %2 ピクセル）。</source>
        <translation>The picture is too large (%1 × %2 pixels).</translation>
    </message>
    <message>
        <source>画像を展開するメモリが足りません。</source>
        <translation>There is not enough memory to decode the picture.</translation>
    </message>
</context>
<context>
    <name>milfolio::LayoutCommands</name>
    <message>
        <source>設定ファイル(*.ini)</source>
        <translation>Layout files (*.ini)</translation>
    </message>
    <message>
        <source>レイアウトファイル：</source>
        <translation>Layout file: </translation>
    </message>
    <message>
        <source>レイアウトファイルに画像ファイル名やコメントも保存しますか？</source>
        <translation>Save the picture file names and the comments in the layout file too?</translation>
    </message>
    <message>
        <source>%1 は既に存在します。上書きしますか？</source>
        <translation>%1 already exists. Do you want to replace it?</translation>
    </message>
    <message>
        <source>ファイル %1 が見つかりません。</source>
        <translation>Cannot find the file %1.</translation>
    </message>
    <message>
        <source>レイアウトファイルの画像ファイルやコメントも開きますか？</source>
        <translation>Open the pictures and the comments of the layout file too?</translation>
    </message>
    <message>
        <source>%1 は通常のファイルではないため、レイアウトファイルとして開けません。</source>
        <translation>%1 is not a regular file and cannot be opened as a layout file.</translation>
    </message>
    <message>
        <source>%1 は大きすぎるため、レイアウトファイルとして開けません（%2 MB まで）。</source>
        <translation>%1 is too large to be opened as a layout file (%2 MB at most).</translation>
    </message>
</context>
<context>
    <name>milfolio::LayoutWriter</name>
    <message>
        <source>%1 に書き込めません</source>
        <translation>Cannot write to %1</translation>
    </message>
    <message>
        <source>%1 に書き込めません。通常のファイルではありません。</source>
        <translation>Cannot write to %1: it is not a regular file.</translation>
    </message>
    <message>
        <source>%1 に書き込めません。レイアウトファイルとしては大きすぎます（%2 MB まで）。</source>
        <translation>Cannot write to %1: it is too large for a layout file (%2 MB at most).</translation>
    </message>
    <message>
        <source>画像ファイル名に改行が含まれているため、レイアウトファイルに保存できません。
%1</source>
        <translation>The layout file cannot be saved: a picture file name contains a line break.
%1</translation>
    </message>
    <message>
        <source>画像ファイル名が UTF-8 でも CP932 でもないため、レイアウトファイルに保存できません。
%1</source>
        <translation>The layout file cannot be saved: a picture file name is neither UTF-8 nor CP932.
%1</translation>
    </message>
</context>
<context>
    <name>milfolio::LineSpacing</name>
    <message>
        <source>改行量には１以上の整数を入力して下さい。</source>
        <translation>Enter a whole number of 1 or more for the line spacing.</translation>
    </message>
</context>
<context>
    <name>milfolio::LoadProgress</name>
    <message>
        <source>画像を読み込み中 %1/%2</source>
        <translation>Loading pictures %1/%2</translation>
    </message>
</context>
<context>
    <name>milfolio::MainWindow</name>
    <message>
        <source>ファイル(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>開く(&amp;O)</source>
        <translation>&amp;Open...</translation>
    </message>
    <message>
        <source>レイアウトファイルを開く(&amp;A)</source>
        <translation>Open &amp;Layout File...</translation>
    </message>
    <message>
        <source>レイアウトファイルを保存(&amp;B)</source>
        <translation>&amp;Save Layout File...</translation>
    </message>
    <message>
        <source>印刷(&amp;P)</source>
        <translation>&amp;Print...</translation>
    </message>
    <message>
        <source>終了(&amp;X)</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>編集(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>消去(&amp;E)</source>
        <translation>&amp;Erase</translation>
    </message>
    <message>
        <source>画像(&amp;I)</source>
        <translation>&amp;Pictures</translation>
    </message>
    <message>
        <source>コメント(&amp;C)</source>
        <translation>&amp;Comments</translation>
    </message>
    <message>
        <source>全て(&amp;A)</source>
        <translation>&amp;All</translation>
    </message>
    <message>
        <source>拡張子(&amp;E)</source>
        <translation>File &amp;Extensions in Titles</translation>
    </message>
    <message>
        <source>表示(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>整列（６枚）(&amp;A)</source>
        <translation>&amp;Arrange 6 Up</translation>
    </message>
    <message>
        <source>整列（２４枚）(&amp;B)</source>
        <translation>Arrange &amp;24 Up</translation>
    </message>
    <message>
        <source>空枠表示(&amp;K)</source>
        <translation>Show &amp;Empty Frames</translation>
    </message>
    <message>
        <source>グリッド(&amp;G)</source>
        <translation>&amp;Grid</translation>
    </message>
    <message>
        <source>縦横比(&amp;R)</source>
        <translation>Aspect &amp;Ratio</translation>
    </message>
    <message>
        <source>タイトル(&amp;T)</source>
        <translation>&amp;Titles</translation>
    </message>
    <message>
        <source>縁取り(&amp;W)</source>
        <translation>&amp;Borders</translation>
    </message>
    <message>
        <source>設定(&amp;S)</source>
        <translation>&amp;Settings</translation>
    </message>
    <message>
        <source>フォント(&amp;F)</source>
        <translation>&amp;Font...</translation>
    </message>
    <message>
        <source>改行量ｍｍ(&amp;C)</source>
        <translation>&amp;Line Spacing (mm)...</translation>
    </message>
    <message>
        <source>画面倍率(&amp;S)</source>
        <translation>Screen &amp;Scale</translation>
    </message>
    <message>
        <source>大きく(&amp;L)</source>
        <translation>&amp;Larger</translation>
    </message>
    <message>
        <source>小さく(&amp;S)</source>
        <translation>&amp;Smaller</translation>
    </message>
    <message>
        <source>グリッド１ｍｍ(&amp;G)</source>
        <translation>&amp;Grid 1 mm</translation>
    </message>
    <message>
        <source>ちらつき減(&amp;D)</source>
        <translation>Re&amp;duce Flicker</translation>
    </message>
    <message>
        <source>画像の向きを補正(&amp;O)</source>
        <translation>Correct Picture &amp;Orientation</translation>
    </message>
    <message>
        <source>ヘルプ(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>バージョン情報(&amp;A)</source>
        <translation>&amp;About Milfolio</translation>
    </message>
    <message>
        <source>画像ファイルの読み込みはドラッグ＆ドロップでも可能です。</source>
        <translation>You can also load picture files by dragging them onto the window.</translation>
    </message>
    <message>
        <source>これ以上は表示できません。</source>
        <translation>No more pictures fit on the page.</translation>
    </message>
    <message>
        <source>画像ファイル(%1);;JPEG(*.jpg);;ﾋﾞｯﾄﾏｯﾌﾟﾌｧｲﾙ(*.bmp)</source>
        <translation>Picture files (%1);;JPEG (*.jpg);;Bitmap files (*.bmp)</translation>
    </message>
    <message>
        <source>索引シートを作成(&amp;I)...</source>
        <translation>Create &amp;Index Sheets...</translation>
    </message>
    <message>
        <source>最近使ったファイル(&amp;R)</source>
        <translation>Open &amp;Recent</translation>
    </message>
    <message>
        <source>元に戻す(&amp;U)</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>やり直し(&amp;R)</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>縦長写真を枠に収める(&amp;F)</source>
        <translation>Fit &amp;Portrait Photos in Frames</translation>
    </message>
    <message>
        <source>元に戻す(&amp;U)：%1</source>
        <translation>&amp;Undo %1</translation>
    </message>
    <message>
        <source>やり直し(&amp;R)：%1</source>
        <translation>&amp;Redo %1</translation>
    </message>
    <message>
        <source>索引シートを保存しました：%1</source>
        <translation>Index sheets saved: %1</translation>
    </message>
    <message>
        <source>印刷の調整(&amp;J)...</source>
        <translation>Cali&amp;brate Printing...</translation>
    </message>
    <message>
        <source>レイアウトファイルは、画像ファイルや他のレイアウトファイルと一緒にはドロップできません。レイアウトファイルを1つだけドロップしてください。</source>
        <translation>A layout file cannot be dropped together with pictures or other layout files. Drop one layout file on its own.</translation>
    </message>
    <message>
        <source>実寸で並べる(&amp;P)...</source>
        <translation>Exact-&amp;Size Prints...</translation>
    </message>
    <message numerus="yes">
        <source>%n 枚の写真がページから外れました（元に戻すで戻せます）</source>
        <translation>
            <numerusform>%n picture left the page (Undo brings it back)</numerusform>
            <numerusform>%n pictures left the page (Undo brings them back)</numerusform>
        </translation>
    </message>
    <message>
        <source>詰めて並べる(&amp;C)</source>
        <translation>Pa&amp;ck Frames</translation>
    </message>
</context>
<context>
    <name>milfolio::ManualWindow</name>
    <message>
        <source>マニュアル</source>
        <translation>Manual</translation>
    </message>
</context>
<context>
    <name>milfolio::PageFontDialog</name>
    <message>
        <source>黒</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>栗色</source>
        <translation>Maroon</translation>
    </message>
    <message>
        <source>緑</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>オリーブ</source>
        <translation>Olive</translation>
    </message>
    <message>
        <source>紺</source>
        <translation>Navy</translation>
    </message>
    <message>
        <source>紫</source>
        <translation>Purple</translation>
    </message>
    <message>
        <source>青緑</source>
        <translation>Teal</translation>
    </message>
    <message>
        <source>灰色</source>
        <translation>Gray</translation>
    </message>
    <message>
        <source>銀色</source>
        <translation>Silver</translation>
    </message>
    <message>
        <source>赤</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>黄緑</source>
        <translation>Lime</translation>
    </message>
    <message>
        <source>黄</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>青</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>赤紫</source>
        <translation>Fuchsia</translation>
    </message>
    <message>
        <source>水色</source>
        <translation>Aqua</translation>
    </message>
    <message>
        <source>白</source>
        <translation>White</translation>
    </message>
    <message>
        <source>フォント</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>現在の色</source>
        <translation>Current color</translation>
    </message>
    <message>
        <source>色(&amp;C):</source>
        <translation>&amp;Color:</translation>
    </message>
    <message>
        <source>太字(&amp;B)</source>
        <translation>&amp;Bold</translation>
    </message>
    <message>
        <source>斜体(&amp;I)</source>
        <translation>&amp;Italic</translation>
    </message>
    <message>
        <source>下線(&amp;U)</source>
        <translation>&amp;Underline</translation>
    </message>
    <message>
        <source>取り消し線(&amp;K)</source>
        <translation>Stri&amp;keout</translation>
    </message>
    <message>
        <source>スタイル</source>
        <translation>Style</translation>
    </message>
    <message>
        <source>AaBbYyZz あぁアァ亜宇</source>
        <translation>AaBbYyZz</translation>
    </message>
    <message>
        <source>サンプル</source>
        <translation>Sample</translation>
    </message>
    <message>
        <source>フォント名(&amp;F):</source>
        <translation>&amp;Font:</translation>
    </message>
    <message>
        <source>サイズ(&amp;S):</source>
        <translation>&amp;Size:</translation>
    </message>
</context>
<context>
    <name>milfolio::PageHistory</name>
    <message>
        <source>画像の読み込み</source>
        <translation>Load Pictures</translation>
    </message>
    <message>
        <source>移動</source>
        <translation>Move</translation>
    </message>
    <message>
        <source>サイズ変更</source>
        <translation>Resize</translation>
    </message>
    <message>
        <source>入れ替え</source>
        <translation>Swap</translation>
    </message>
    <message>
        <source>消去</source>
        <translation>Erase</translation>
    </message>
    <message>
        <source>タイトル</source>
        <translation>Edit Title</translation>
    </message>
    <message>
        <source>拡張子</source>
        <translation>Erase Extensions</translation>
    </message>
    <message>
        <source>コメント記入</source>
        <translation>Add Comment</translation>
    </message>
    <message>
        <source>コメント修正</source>
        <translation>Edit Comment</translation>
    </message>
    <message>
        <source>コメント移動</source>
        <translation>Move Comment</translation>
    </message>
    <message>
        <source>コメント削除</source>
        <translation>Delete Comment</translation>
    </message>
    <message>
        <source>改行量</source>
        <translation>Line Spacing</translation>
    </message>
    <message>
        <source>フォント</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>表示</source>
        <translation>Change View</translation>
    </message>
    <message>
        <source>画像の向き</source>
        <translation>Picture Orientation</translation>
    </message>
    <message>
        <source>レイアウトファイルを開く</source>
        <translation>Open Layout File</translation>
    </message>
    <message>
        <source>実寸で並べる</source>
        <translation>Exact-Size Prints</translation>
    </message>
    <message>
        <source>枠いっぱいに表示</source>
        <translation>Fill Frame</translation>
    </message>
    <message>
        <source>回転</source>
        <translation>Rotation</translation>
    </message>
    <message>
        <source>切り抜き位置</source>
        <translation>Crop Position</translation>
    </message>
    <message>
        <source>拡大・縮小</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>頭頂とあごを指定</source>
        <translation>Mark Crown and Chin</translation>
    </message>
    <message>
        <source>規定に合わせる</source>
        <translation>Fit to Rule</translation>
    </message>
    <message>
        <source>印刷サイズ</source>
        <translation>Print Size</translation>
    </message>
    <message>
        <source>詰めて並べる</source>
        <translation>Pack Frames</translation>
    </message>
</context>
<context>
    <name>milfolio::Paper</name>
    <message>
        <source>B5（JIS）</source>
        <translation>B5 (JIS)</translation>
    </message>
    <message>
        <source>L判</source>
        <translation>L (3.5 × 5 in)</translation>
    </message>
    <message>
        <source>2L判</source>
        <translation>2L (5 × 7 in)</translation>
    </message>
    <message>
        <source>KG（4 × 6 in）</source>
        <translation>KG (4 × 6 in)</translation>
    </message>
    <message>
        <source>はがき</source>
        <translation>Postcard</translation>
    </message>
    <message>
        <source>六切</source>
        <translation>Rokugiri (8 × 10 in)</translation>
    </message>
    <message>
        <source>四切</source>
        <translation>Yotsugiri (10 × 12 in)</translation>
    </message>
</context>
<context>
    <name>milfolio::PrintCommand</name>
    <message>
        <source>印刷を開始できませんでした。<byte value="xd"/>
プリンタまたは出力先を確かめてください。</source>
        <translation>Printing could not start.<byte value="xd"/>
Check the printer or the output file.</translation>
    </message>
    <message>
        <source>印刷を完了できませんでした。</source>
        <translation>Printing could not be completed.</translation>
    </message>
    <message>
        <source>次の画像ファイルは読み込み後に変更または削除されたか、読み込めなかったため、画面表示用の画像で印刷しました。</source>
        <translation>These picture files were changed, removed or could not be read after they were loaded, so their screen copies were printed:</translation>
    </message>
    <message>
        <source>次のものが用紙の印刷できる範囲からはみ出しているため、一部が印刷されません。</source>
        <translation>The following lie outside the area of the paper the printer can print, and part of them will not be printed.</translation>
    </message>
    <message>
        <source>画像の枠（タイトル・縁取りを含む）: %1</source>
        <translation>Picture frames (with titles and borders): %1</translation>
    </message>
    <message>
        <source>コメント: %1</source>
        <translation>Comments: %1</translation>
    </message>
    <message>
        <source>「用紙に合わせて縮小」では、ページ全体を %1 % に縮小して印刷できる範囲に収めます。</source>
        <translation>Shrink to Fit the Paper prints the whole page at %1 % inside the printable area.</translation>
    </message>
    <message>
        <source>無題</source>
        <translation>Untitled</translation>
    </message>
    <message>
        <source>印刷する</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>用紙に合わせて縮小</source>
        <translation>Shrink to Fit the Paper</translation>
    </message>
    <message>
        <source>次の枠の写真は印刷する大きさに対して画素数が少ないため、粗く印刷されます（%1 ppi 未満）。</source>
        <translation>The pictures in the following frames have too few pixels for the size they print at and will print soft (under %1 ppi).</translation>
    </message>
    <message>
        <source>枠 %1: %2 ppi</source>
        <translation>Frame %1: %2 ppi</translation>
    </message>
    <message>
        <source>このまま印刷しますか？</source>
        <translation>Print anyway?</translation>
    </message>
    <message>
        <source>この用紙はフチなしではありません：周囲が白く残ります</source>
        <translation>This paper size is not borderless: a white border will remain around the picture.</translation>
    </message>
</context>
<context>
    <name>milfolio::PrintCorrection</name>
    <message>
        <source>定規の長さは %1 mm の前後 10 % 以内で入力してください。<byte value="xd"/>
定規の「0」から「%1」の目盛りまでを測ってください。</source>
        <translation>Type a ruler length within 10 % of %1 mm.<byte value="xd"/>
Measure each ruler from the &quot;0&quot; mark to the &quot;%1&quot; mark.</translation>
    </message>
    <message>
        <source>正方形の位置は、用紙の左端から正方形の左の辺まで（約 %1 mm）、上端から上の辺まで（約 %2 mm）を測って入力してください。</source>
        <translation>For the square, measure from the paper&apos;s left edge to the square&apos;s left side (about %1 mm) and from its top edge to the square&apos;s top side (about %2 mm).</translation>
    </message>
</context>
<context>
    <name>milfolio::PrintPacking</name>
    <message>
        <source>%1 は %2 の余白 %3 mm の内側に 1 枚も入りません</source>
        <translation>%1 does not fit even once on %2 inside the %3 mm margins</translation>
    </message>
    <message>
        <source>%1 にはフチなしで印刷できません（A4 までの用紙だけです）</source>
        <translation>%1 cannot be printed borderless (only papers up to A4 can)</translation>
    </message>
    <message>
        <source>印刷サイズの辺は %1 mm 以上にしてください: %2</source>
        <translation>Print sides must be at least %1 mm: %2</translation>
    </message>
    <message>
        <source>間隔は 0 から %1 mm までです</source>
        <translation>The gap must be from 0 to %1 mm</translation>
    </message>
    <message>
        <source>%1 は余白 %2 mm の内側に 1 枚も入りません</source>
        <translation>Not even one %1 print fits inside the %2 mm margins</translation>
    </message>
</context>
<context>
    <name>milfolio::PrintSize</name>
    <message>
        <source>L判</source>
        <translation>L (3.5 × 5 in)</translation>
    </message>
    <message>
        <source>2L判</source>
        <translation>2L (5 × 7 in)</translation>
    </message>
    <message>
        <source>KG</source>
        <translation>KG (4 × 6 in)</translation>
    </message>
    <message>
        <source>はがき</source>
        <translation>Postcard</translation>
    </message>
    <message>
        <source>六切</source>
        <translation>Rokugiri (8 × 10 in)</translation>
    </message>
    <message>
        <source>証明写真 %1</source>
        <translation>ID photo %1</translation>
    </message>
</context>
<context>
    <name>milfolio::PrintSizeBoxes</name>
    <message>
        <source>%1 (%2 × %3 mm)</source>
        <translation>%1 (%2 × %3 mm)</translation>
    </message>
    <message>
        <source>その他(幅 × 高さ)</source>
        <translation>Other (width × height)</translation>
    </message>
</context>
<context>
    <name>milfolio::PrintSizeCommands</name>
    <message>
        <source>印刷サイズ(&amp;S)</source>
        <translation>Print &amp;Size</translation>
    </message>
    <message>
        <source>なし(&amp;N)</source>
        <translation>&amp;None</translation>
    </message>
    <message>
        <source>並べる写真がありません。</source>
        <translation>There are no photos to pack.</translation>
    </message>
    <message>
        <source>写真 %1 枚のうち %2 枚しか %3 の余白 %4 mm の内側に入りません。ページはそのままです。</source>
        <translation>Only %2 of the %1 photos fit on %3 inside its %4 mm margin. The page is left as it was.</translation>
    </message>
    <message>
        <source>写真 %1 枚のうち %2 枚しか %3 のプリンタの印刷できる範囲に入りません。ページはそのままです。</source>
        <translation>Only %2 of the %1 photos fit on %3 inside the printer&apos;s printable area. The page is left as it was.</translation>
    </message>
</context>
<context>
    <name>milfolio::PrintSizeDialog</name>
    <message>
        <source>実寸で並べる</source>
        <translation>Exact-Size Prints</translation>
    </message>
    <message>
        <source>サイズ(&amp;S):</source>
        <translation>&amp;Size:</translation>
    </message>
    <message>
        <source>幅 × 高さ(&amp;W):</source>
        <translation>&amp;Width × height:</translation>
    </message>
    <message>
        <source>縦</source>
        <translation>Portrait</translation>
    </message>
    <message>
        <source>横</source>
        <translation>Landscape</translation>
    </message>
    <message>
        <source>向き(&amp;O):</source>
        <translation>&amp;Orientation:</translation>
    </message>
    <message>
        <source>間隔(&amp;G):</source>
        <translation>&amp;Gap:</translation>
    </message>
    <message>
        <source>トンボ(切り取り線)を付ける(&amp;C)</source>
        <translation>&amp;Cut marks</translation>
    </message>
    <message>
        <source>枠の写真を順に(&amp;I)</source>
        <translation>The p&amp;ictures of the frames, in order</translation>
    </message>
    <message>
        <source>この写真で埋める(&amp;F)</source>
        <translation>&amp;Fill with this photo</translation>
    </message>
    <message>
        <source>写真:</source>
        <translation>Pictures:</translation>
    </message>
    <message>
        <source>%1 × %2 mm：%3 枚</source>
        <translation>%1 × %2 mm: %3</translation>
    </message>
    <message>
        <source>(%1 枚入りますが、ページの枠は %2 までです)</source>
        <translation> (%1 would fit, but the page has %2 frames)</translation>
    </message>
    <message>
        <source>%1 × %2 mm（90° 回して配置）：%3 枚</source>
        <translation>%1 × %2 mm (turned 90°): %3</translation>
    </message>
    <message numerus="yes">
        <source>残りの %n 枚の写真はページから外れます</source>
        <translation>
            <numerusform>The remaining picture leaves the page</numerusform>
            <numerusform>The remaining %n pictures leave the page</numerusform>
        </translation>
    </message>
    <message>
        <source>自動(写真の向き)</source>
        <translation>Automatic (as the photos stand)</translation>
    </message>
    <message>
        <source>向きをそろえる(&amp;T)</source>
        <translation>&amp;Turn All One Way</translation>
    </message>
    <message numerus="yes">
        <source>%1 × %2 mm：写真の向きのまま %n 枚</source>
        <translation>
            <numerusform>%1 × %2 mm: %n print as the photos stand</numerusform>
            <numerusform>%1 × %2 mm: %n prints as the photos stand</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>、回してそろえると %n 枚</source>
        <translation>
            <numerusform>, %n if turned</numerusform>
            <numerusform>, %n if turned</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>用紙(&amp;P):</source>
        <translation>&amp;Paper:</translation>
    </message>
    <message>
        <source>フチなし（用紙いっぱいに 1 枚）(&amp;B)</source>
        <translation>&amp;Borderless (one print filling the paper)</translation>
    </message>
    <message>
        <source>はみ出し(&amp;L):</source>
        <translation>B&amp;leed:</translation>
    </message>
    <message>
        <source>フチなし %1：1 枚（周囲 %2 mm はみ出し）</source>
        <translation>Borderless %1: 1 (%2 mm past every edge)</translation>
    </message>
    <message>
        <source>プリンタの印刷できる範囲（用紙の端から %1 mm）の内側に並べます</source>
        <translation>Laid out inside the printer&apos;s printable area (%1 mm from the paper&apos;s edges)</translation>
    </message>
</context>
<context>
    <name>milfolio::Product</name>
    <message>
        <source>ミルフォリオ</source>
        <translation>Milfolio</translation>
    </message>
</context>
<context>
    <name>milfolio::RawDecoder</name>
    <message>
        <source>この RAW ファイルの形式には対応していません。</source>
        <translation>This kind of raw file is not supported.</translation>
    </message>
    <message>
        <source>画像を展開するメモリが足りません。</source>
        <translation>There is not enough memory to decode the picture.</translation>
    </message>
    <message>
        <source>RAW ファイルが壊れているか、途中で切れています（%1）。</source>
        <translation>The raw file is damaged or cut short (%1).</translation>
    </message>
    <message>
        <source>RAW ファイルに画像がありません。</source>
        <translation>The raw file holds no picture.</translation>
    </message>
    <message>
        <source>画像が大きすぎます（%1 × %2 ピクセル）。</source>
        <translation>The picture is too large (%1 × %2 pixels).</translation>
    </message>
    <message>
        <source>RAW ファイルの画素を読み取れません。</source>
        <translation>Cannot read the pixels of the raw file.</translation>
    </message>
    <message>
        <source>RAW ファイルが空です。</source>
        <translation>The raw file is empty.</translation>
    </message>
</context>
<context>
    <name>milfolio::RecoveryOffer</name>
    <message>
        <source>前回保存されなかった変更のファイルを読み込めませんでした。次の名前で残してあります：
%1</source>
        <translation>The file of the changes not saved last time could not be read. It has been kept as:
%1</translation>
    </message>
    <message>
        <source>（保存されたことのないページ）</source>
        <translation>(a page never saved)</translation>
    </message>
    <message>
        <source>前回保存されなかった変更があります。
レイアウト：%1
最後の変更：%2
「あとで」を選ぶと、次に起動したときにもう一度たずねます。</source>
        <translation>There are changes that were not saved last time.
Layout: %1
Last changed: %2
&quot;Later&quot; asks again at the next start.</translation>
    </message>
    <message>
        <source>復元する</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>破棄する</source>
        <translation>Discard</translation>
    </message>
    <message>
        <source>あとで</source>
        <translation>Later</translation>
    </message>
</context>
<context>
    <name>milfolio::SlotCommands</name>
    <message>
        <source>消去(&amp;E)</source>
        <translation>&amp;Erase</translation>
    </message>
    <message>
        <source>タイトル修正(&amp;T)</source>
        <translation>Edit &amp;Title...</translation>
    </message>
    <message>
        <source>プロパティ(&amp;R)</source>
        <translation>P&amp;roperties</translation>
    </message>
    <message>
        <source>タイトル修正</source>
        <translation>Edit Title</translation>
    </message>
    <message>
        <source>新しいタイトルを入力して下さい。</source>
        <translation>Enter the new title:</translation>
    </message>
    <message>
        <source>枠いっぱいに表示(&amp;F)</source>
        <translation>&amp;Fill Frame</translation>
    </message>
    <message>
        <source>右に90°回転(&amp;M)</source>
        <translation>Rotate 90° Ri&amp;ght</translation>
    </message>
    <message>
        <source>左に90°回転(&amp;L)</source>
        <translation>Rotate 90° &amp;Left</translation>
    </message>
    <message>
        <source>この写真で埋める(&amp;U)...</source>
        <translation>Fill with This P&amp;hoto...</translation>
    </message>
    <message>
        <source>拡大(&amp;I)</source>
        <translation>Zoom &amp;In</translation>
    </message>
    <message>
        <source>縮小(&amp;O)</source>
        <translation>Zoom &amp;Out</translation>
    </message>
    <message>
        <source>元の大きさ(&amp;N)</source>
        <translation>Origi&amp;nal Size</translation>
    </message>
</context>
<context>
    <name>milfolio::UnsavedChanges</name>
    <message>
        <source>レイアウトが変更されています。保存しますか？</source>
        <translation>The layout has been changed. Save it?</translation>
    </message>
    <message>
        <source>復元した変更はまだ保存されていません。保存しますか？
「いいえ」を選ぶと、復元した変更は破棄されます。</source>
        <translation>The restored changes have not been saved yet. Save them?
If you choose No, the restored changes will be discarded.</translation>
    </message>
</context>
<context>
    <name>milfolio::WidgetDialogs</name>
    <message>
        <source>情報</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>確認</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>%1のプロパティ</source>
        <translation>%1 Properties</translation>
    </message>
    <message>
        <source>名前:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>場所:</source>
        <translation>Location:</translation>
    </message>
    <message>
        <source>サイズ:</source>
        <translation>Size:</translation>
    </message>
    <message>
        <source>%1 バイト</source>
        <translation>%1 bytes</translation>
    </message>
    <message>
        <source>更新日時:</source>
        <translation>Modified:</translation>
    </message>
    <message>
        <source>画像サイズ:</source>
        <translation>Picture size:</translation>
    </message>
    <message>
        <source>%1 × %2 ピクセル</source>
        <translation>%1 × %2 pixels</translation>
    </message>
    <message>
        <source>色空間:</source>
        <translation>Color space:</translation>
    </message>
    <message>
        <source>撮影日時:</source>
        <translation>Date taken:</translation>
    </message>
    <message>
        <source>カメラ:</source>
        <translation>Camera:</translation>
    </message>
    <message>
        <source>レンズ:</source>
        <translation>Lens:</translation>
    </message>
    <message>
        <source>露出:</source>
        <translation>Exposure:</translation>
    </message>
    <message>
        <source>印刷サイズ:</source>
        <translation>Print size:</translation>
    </message>
    <message>
        <source>%1 × %2 mm</source>
        <translation>%1 × %2 mm</translation>
    </message>
    <message>
        <source>印刷時の解像度:</source>
        <translation>Printed resolution:</translation>
    </message>
    <message>
        <source>%1 ppi</source>
        <translation>%1 ppi</translation>
    </message>
</context>
</TS>
