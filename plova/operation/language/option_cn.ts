<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
<context>
    <name>plova::BaseOptionPage</name>
    <message>
        <location filename="../baseoptionpage.cpp" line="47"/>
        <source>Basic Setup</source>
        <translation>基本设置</translation>
    </message>
    <message>
        <location filename="../baseoptionpage.cpp" line="60"/>
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message>
        <location filename="../baseoptionpage.cpp" line="65"/>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <location filename="../baseoptionpage.cpp" line="66"/>
        <source>中文</source>
        <translation>中文</translation>
    </message>
    <message>
        <location filename="../baseoptionpage.cpp" line="71"/>
        <source>Start up automatically</source>
        <translation>开机自动启动</translation>
    </message>
    <message>
        <location filename="../baseoptionpage.cpp" line="76"/>
        <source>Enable</source>
        <translation>启用</translation>
    </message>
    <message>
        <location filename="../baseoptionpage.cpp" line="80"/>
        <source>Bound IP</source>
        <translation>绑定 IP</translation>
    </message>
    <message>
        <location filename="../baseoptionpage.cpp" line="84"/>
        <source>Any</source>
        <translation>任意</translation>
    </message>
    <message>
        <location filename="../baseoptionpage.cpp" line="89"/>
        <source>Workspace path</source>
        <translation>工作空间路径</translation>
    </message>
    <message>
        <location filename="../baseoptionpage.cpp" line="94"/>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <location filename="../baseoptionpage.cpp" line="99"/>
        <source>Change</source>
        <translation>更改</translation>
    </message>
    <message>
        <location filename="../baseoptionpage.cpp" line="105"/>
        <source>Graphic Performance</source>
        <translation>图形性能</translation>
    </message>
    <message>
        <location filename="../baseoptionpage.cpp" line="107"/>
        <source>Refresh Interval</source>
        <translation>刷新间隔</translation>
    </message>
    <message>
        <location filename="../baseoptionpage.cpp" line="115"/>
        <source>Change Basic Settings</source>
        <translation>更改基本设置</translation>
    </message>
    <message>
        <location filename="../baseoptionpage.cpp" line="116"/>
        <source>Most of these configurations are loaded before the application is fully started, please restart manually after any modification.</source>
        <translation>这些配置大多在程序完全启动之前加载，修改后请手动重新启动程序。</translation>
    </message>
    <message>
        <location filename="../baseoptionpage.cpp" line="119"/>
        <source>Start up</source>
        <translation>开机启动</translation>
    </message>
    <message>
        <location filename="../baseoptionpage.cpp" line="120"/>
        <source>Enabling this feature will change your computer settings, please make sure the operation is not bolcked by firewall or user rights unexceptedly.</source>
        <translation>启用此功能将更改计算机设置，请确保该操作不会被防火墙或用户权限意外阻止。</translation>
    </message>
    <message>
        <location filename="../baseoptionpage.cpp" line="124"/>
        <source>Workspace</source>
        <translation>工作空间</translation>
    </message>
    <message>
        <location filename="../baseoptionpage.cpp" line="125"/>
        <source>All the project files are saved in this folder, please make sure the program has the access permission.</source>
        <translation>所有项目文件都保存在此文件夹中，请确保程序具有访问权限。</translation>
    </message>
    <message>
        <location filename="../baseoptionpage.cpp" line="169"/>
        <source>Cannot start up automatically: the entry %1 cannot be written.</source>
        <translation>无法设置开机自动启动：无法写入启动项 %1。</translation>
    </message>
    <message>
        <location filename="../baseoptionpage.cpp" line="171"/>
        <source>Cannot stop starting up automatically: the entry %1 cannot be removed.</source>
        <translation>无法取消开机自动启动：无法删除启动项 %1。</translation>
    </message>
    <message>
        <location filename="../baseoptionpage.cpp" line="209"/>
        <source>Open Path</source>
        <translation>打开路径</translation>
    </message>
    <message>
        <location filename="../baseoptionpage.cpp" line="227"/>
        <source>The setting %1 cannot be saved in %2: %3</source>
        <translation>无法将设置 %1 保存到 %2：%3</translation>
    </message>
</context>
<context>
    <name>plova::ConnectionOptionPage</name>
    <message>
        <location filename="../connectionoptionpage.cpp" line="98"/>
        <location filename="../connectionoptionpage.cpp" line="264"/>
        <location filename="../connectionoptionpage.cpp" line="532"/>
        <source>Disconnected</source>
        <translation>未连接</translation>
    </message>
    <message>
        <location filename="../connectionoptionpage.cpp" line="100"/>
        <location filename="../connectionoptionpage.cpp" line="265"/>
        <location filename="../connectionoptionpage.cpp" line="421"/>
        <location filename="../connectionoptionpage.cpp" line="441"/>
        <location filename="../connectionoptionpage.cpp" line="531"/>
        <source>Connect</source>
        <translation>连接</translation>
    </message>
    <message>
        <location filename="../connectionoptionpage.cpp" line="101"/>
        <source>Address</source>
        <translation>地址</translation>
    </message>
    <message>
        <location filename="../connectionoptionpage.cpp" line="103"/>
        <source>State</source>
        <translation>状态</translation>
    </message>
    <message>
        <location filename="../connectionoptionpage.cpp" line="115"/>
        <source>Connected to [%1:%2]</source>
        <translation>已连接到 [%1:%2]</translation>
    </message>
    <message>
        <location filename="../connectionoptionpage.cpp" line="123"/>
        <source>Connection</source>
        <translation>连接</translation>
    </message>
    <message>
        <location filename="../connectionoptionpage.cpp" line="145"/>
        <location filename="../connectionoptionpage.cpp" line="189"/>
        <source>Robot Service Detection</source>
        <translation>机器人服务检测</translation>
    </message>
    <message>
        <location filename="../connectionoptionpage.cpp" line="149"/>
        <source>Bound IP:</source>
        <translation>绑定 IP：</translation>
    </message>
    <message>
        <location filename="../connectionoptionpage.cpp" line="150"/>
        <location filename="../connectionoptionpage.cpp" line="228"/>
        <source>Unknown</source>
        <translation>未知</translation>
    </message>
    <message>
        <location filename="../connectionoptionpage.cpp" line="156"/>
        <source>Seach Available Robots</source>
        <translation>搜索可用机器人</translation>
    </message>
    <message>
        <location filename="../connectionoptionpage.cpp" line="158"/>
        <source>Detecting...</source>
        <translation>正在检测...</translation>
    </message>
    <message>
        <location filename="../connectionoptionpage.cpp" line="171"/>
        <location filename="../connectionoptionpage.cpp" line="195"/>
        <source>Controller Service</source>
        <translation>控制器服务</translation>
    </message>
    <message>
        <location filename="../connectionoptionpage.cpp" line="178"/>
        <location filename="../connectionoptionpage.cpp" line="199"/>
        <source>Upgrade Service</source>
        <translation>升级服务</translation>
    </message>
    <message>
        <location filename="../connectionoptionpage.cpp" line="190"/>
        <source>System will detect any prepared robot with valid conntion to bound IP, you can </source>
        <translation>系统将检测所有已就绪且与绑定 IP 连接有效的机器人，您可以</translation>
    </message>
    <message>
        <location filename="../connectionoptionpage.cpp" line="192"/>
        <source>click here to change bound IP</source>
        <translation>点击此处更改绑定 IP</translation>
    </message>
    <message>
        <location filename="../connectionoptionpage.cpp" line="193"/>
        <source>, this operation will take effect after restart.</source>
        <translation>，此操作在重新启动后生效。</translation>
    </message>
    <message>
        <location filename="../connectionoptionpage.cpp" line="196"/>
        <source>Each robot starts an independent controller service after every hardware prepared.</source>
        <translation>每台机器人在所有硬件就绪后都会启动一个独立的控制器服务。</translation>
    </message>
    <message>
        <location filename="../connectionoptionpage.cpp" line="200"/>
        <source>The upgrade service keeps running, so that the contoller program can be upgraded at any time.</source>
        <translation>升级服务持续运行，以便随时升级控制器程序。</translation>
    </message>
    <message>
        <location filename="../connectionoptionpage.cpp" line="260"/>
        <location filename="../connectionoptionpage.cpp" line="437"/>
        <location filename="../connectionoptionpage.cpp" line="524"/>
        <source>Disconnect</source>
        <translation>断开</translation>
    </message>
    <message>
        <location filename="../connectionoptionpage.cpp" line="430"/>
        <source>Occupied by: %1</source>
        <translation>已被占用：%1</translation>
    </message>
    <message>
        <location filename="../connectionoptionpage.cpp" line="461"/>
        <source>Please disconnect current robot</source>
        <translation>请先断开当前机器人</translation>
    </message>
    <message>
        <location filename="../connectionoptionpage.cpp" line="475"/>
        <source>Project has changed, are you sure to disconnect from robot controller?</source>
        <translation>项目已更改，确定要断开与机器人控制器的连接吗？</translation>
    </message>
    <message>
        <location filename="../connectionoptionpage.cpp" line="491"/>
        <source>Please enter the address of the controller.</source>
        <translation>请输入控制器的地址。</translation>
    </message>
    <message>
        <location filename="../connectionoptionpage.cpp" line="507"/>
        <source>Please enter the address of the upgrade service.</source>
        <translation>请输入升级服务的地址。</translation>
    </message>
    <message>
        <location filename="../connectionoptionpage.cpp" line="519"/>
        <source>Upgrade Server connection is already occupied!</source>
        <translation>升级服务的连接已被占用！</translation>
    </message>
</context>
<context>
    <name>plova::Option</name>
    <message>
        <location filename="../option.cpp" line="14"/>
        <source>Option</source>
        <translation>选项</translation>
    </message>
</context>
<context>
    <name>plova::FileControlOptionPage</name>
    <message>
        <source>Cache Folder</source>
        <translation>缓存文件夹</translation>
    </message>
    <message>
        <source>This folder saves temporary files generated by HMI, so that the offline user is also available to reach last saved data.</source>
        <translation>此文件夹保存示教器生成的临时文件，使离线用户也能访问上次保存的数据。</translation>
    </message>
    <message>
        <source>Log Folder</source>
        <translation>日志文件夹</translation>
    </message>
    <message>
        <source>This folder saves internal logs for HMI, especially useful for tracking running problems.</source>
        <translation>此文件夹保存示教器的内部日志，对追踪运行问题尤其有用。</translation>
    </message>
    <message>
        <source>Workspace Folder</source>
        <translation>工作空间文件夹</translation>
    </message>
    <message>
        <source>The local folder saves all files needed by project.</source>
        <translation>保存项目所需全部文件的本地文件夹。</translation>
    </message>
    <message>
        <source>File Manager</source>
        <translation>文件管理</translation>
    </message>
    <message>
        <source>%1 Kb</source>
        <translation>%1 Kb</translation>
    </message>
    <message>
        <source>Open In Explorer</source>
        <translation>在文件管理器中打开</translation>
    </message>
    <message>
        <source>Total size</source>
        <translation>总大小</translation>
    </message>
    <message>
        <source>Total File Numer</source>
        <translation>文件总数</translation>
    </message>
    <message>
        <source>Cannot open the folder %1: the file manager %2 could not be started.</source>
        <translation>无法打开文件夹 %1：文件管理器 %2 无法启动。</translation>
    </message>
</context>
<context>
    <name>plova::ThemeOptionPage</name>
    <message>
        <source>Appearance</source>
        <translation>外观</translation>
    </message>
    <message>
        <source>Theme Switching</source>
        <translation>主题切换</translation>
    </message>
    <message>
        <source>Select theme</source>
        <translation>选择主题</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>Control Scaling</source>
        <translation>控件缩放</translation>
    </message>
    <message>
        <source>Font Scaling</source>
        <translation>字体缩放</translation>
    </message>
    <message>
        <source>Support to switch from one to another for vary platfroms.</source>
        <translation>支持在不同平台的主题之间切换。</translation>
    </message>
    <message>
        <source>Scale the size of widgets, icons and layouts in ui.</source>
        <translation>缩放界面中控件、图标和布局的大小。</translation>
    </message>
    <message>
        <source>Scale the size of text shown in surface. </source>
        <translation>缩放界面中显示文字的大小。</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>默认</translation>
    </message>
    <message>
        <source>Windows 7</source>
        <translation>Windows 7</translation>
    </message>
</context>
<context>
    <name>plova::UpdateOptionPage</name>
    <message>
        <source>Auto Update (test)</source>
        <translation>自动更新（测试）</translation>
    </message>
    <message>
        <source>Server Url</source>
        <translation>服务器地址</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>加载</translation>
    </message>
    <message>
        <source>Navigation</source>
        <translation>导航</translation>
    </message>
    <message>
        <source>Update HMI</source>
        <translation>更新示教器</translation>
    </message>
    <message>
        <source>Are you sure to update HMI with: %1 ?</source>
        <translation>确定用 %1 更新示教器吗？</translation>
    </message>
    <message>
        <source>Cannot start the update program %1.</source>
        <translation>无法启动更新程序 %1。</translation>
    </message>
    <message>
        <source>no answer within %1 seconds</source>
        <translation>%1 秒内无应答</translation>
    </message>
    <message>
        <source>The listing of %1 could not be read: %2</source>
        <translation>无法读取 %1 的列表：%2</translation>
    </message>
</context>
</TS>
