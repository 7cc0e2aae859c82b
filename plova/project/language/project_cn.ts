<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
<context>
    <name>plova::GuideProject</name>
    <message>
        <location filename="../guideproject.cpp" line="100"/>
        <source>Reloading project...</source>
        <translation>正在重新加载工程...</translation>
    </message>
    <message>
        <location filename="../guideproject.cpp" line="112"/>
        <source>Project</source>
        <translation>工程</translation>
    </message>
    <message>
        <location filename="../guideproject.cpp" line="224"/>
        <source>Workspace has been synchronized.</source>
        <translation>工作区已同步。</translation>
    </message>
    <message>
        <location filename="../guideproject.cpp" line="245"/>
        <source>The controller&apos;s current project &quot;%1/%2&quot; is no valid folder name: no project is open.</source>
        <translation>控制器的当前工程“%1/%2”不是有效的文件夹名称：未打开任何工程。</translation>
    </message>
</context>
<context>
    <name>plova::ProjectRecords</name>
    <message>
        <location filename="../projectrecords.cpp" line="47"/>
        <source>The record file %1 could not be read. It was kept as %2 and the list starts empty.</source>
        <translation>无法读取记录文件 %1。已将其另存为 %2，列表从空开始。</translation>
    </message>
    <message>
        <location filename="../projectrecords.cpp" line="52"/>
        <source>The record file %1 could not be read nor kept aside. The list starts empty and the file is not overwritten until it can be read.</source>
        <translation>无法读取记录文件 %1，也无法将其另存。列表从空开始，在该文件可以读取之前不会覆盖它。</translation>
    </message>
    <message>
        <location filename="../projectrecords.cpp" line="65"/>
        <source>The record file %1 could not be read, so the list was not saved over it. Repair or remove the file and open the project again.</source>
        <translation>记录文件 %1 无法读取，因此列表未保存到该文件。请修复或删除该文件，然后重新打开工程。</translation>
    </message>
</context>
</TS>
