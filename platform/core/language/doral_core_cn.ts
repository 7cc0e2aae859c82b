<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>doral</name>
    <message>
        <source>not a regular file</source>
        <translation>不是普通文件</translation>
    </message>
    <message>
        <source>a symbolic link</source>
        <translation>是符号链接</translation>
    </message>
    <message>
        <source>moved while it was read</source>
        <translation>读取时已被移走</translation>
    </message>
    <message>
        <source>not written</source>
        <translation>未写入</translation>
    </message>
    <message>
        <source>file too large</source>
        <translation>文件过大</translation>
    </message>
    <message>
        <source>not a plain file name</source>
        <translation>不是单纯的文件名</translation>
    </message>
    <message>
        <source>held by another program: %1</source>
        <translation>被另一个程序占用：%1</translation>
    </message>
</context>
</TS>
