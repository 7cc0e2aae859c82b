<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>plova::GuideProject</name>
    <message>
        <source>The controller&apos;s files are pulled when this is done: %1</source>
        <translation>此操作完成后再从控制器拉取文件：%1</translation>
    </message>
    <message>
        <source>The project is switched when this is done: %1</source>
        <translation>此操作完成后再切换项目：%1</translation>
    </message>
    <message>
        <source>The project is being built. Try again when the build is done.</source>
        <translation>正在编译项目。请在编译完成后再试。</translation>
    </message>
</context>
<context>
    <name>plova::ProjectGuidePage</name>
    <message>
        <source>A project folder is being removed. Try again when it is gone.</source>
        <translation>正在删除项目文件夹。请在删除完成后再试。</translation>
    </message>
</context>
<context>
    <name>plova::RecordListPage</name>
    <message>
        <source>Saving the records...</source>
        <translation>正在保存记录...</translation>
    </message>
</context>
<context>
    <name>plova::RecordLoad</name>
    <message>
        <source>The records are still being loaded. Try again when the list is complete.</source>
        <translation>记录仍在加载中。请在列表加载完成后再试。</translation>
    </message>
</context>
<context>
    <name>plova::RecordSave</name>
    <message>
        <source>The records are being saved. Try again when the file is written.</source>
        <translation>记录正在保存。请在文件写入完成后再试。</translation>
    </message>
</context>
</TS>
