<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>Terminal</name>
    <message>
        <source>Permission denied</source>
        <translation>权限被拒绝</translation>
    </message>
</context>
</TS>
